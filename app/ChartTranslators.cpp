/*
 * Registers one translator for the three axis-settings types; it maps each axis's caption,
 * inscription and user tick text through the mapper and stores them back.
 */
#include "ChartTranslators.h"

#include "rchart/ScaleProps.h"
#include "translation/ComponentWalk.h"

void RegisterChartTranslators() {
    RegisterSubObjectTranslator<TScaleProps, TScalePropsHoriz, TScalePropsVert>(
        [](TScaleProps* axis, const TTextMapper& map) {
            axis->SetCaption(map(axis->Caption()));
            axis->SetScaleInscript(map(axis->ScaleInscript()));
            axis->SetUserTickText(map(axis->UserTickText()));
        });
}
