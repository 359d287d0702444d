#pragma once
// The window walk of the translation engine: how it finds texts in a tree of components.
//
// TBabelfish2000::TranslateComponent visits a component and, depth-first, everything it owns
// (its QObject children). Each visited object has its texts replaced: every writable QString
// Q_PROPERTY whose value starts with the engine's Marker is set, through its setter, to the
// translation of the text without the marker. The component's Name (objectName, or a property
// called Name) is never touched.
//
// Beyond plain text properties the walk enters:
// - string lists: every writable QStringList property, line by line;
// - collections: every QList<QObject*> property, each item as an object of its own;
// - the standard controls' lists of texts: the items of a QComboBox (through its model), the
//   lines of a QPlainTextEdit (its plainText, one line at a time), the page titles and tips of
//   a QTabWidget or QTabBar and the item texts and tips of a QToolBox;
// - sub-objects that reflection cannot see into, for the pointer types registered with
//   RegisterSubObjectTranslator (a chart's axis settings, for example).
// Any other object-valued property (fonts, references to other components, ...) is not entered.
//
// The standard Qt controls publish their texts under Qt's names: a label's, button's or check
// box's caption is `text`, a window's caption is `windowTitle`, tool tips are `toolTip`.
//
// Owned components are the QObject children that are widgets, actions or named TComponents.
// Skipped as parts of their owner: Qt's own helper widgets inside the standard controls (named
// "qt_..."), plain helper objects (documents, models, layouts) and library components without a
// Name (internal engines, such as a chart's axis engines). A helper widget's own texts are not
// translated, but what was placed inside it is walked as owned by the control: the pages of a
// tab widget (in its "qt_tabwidget_stackedwidget") and the contents of a scroll area (in its
// "qt_scrollarea_viewport") are reached like any other control of the window.

#include <QMetaType>
#include <QString>
#include <functional>

// Maps one text as the walk does: a text starting with the Marker comes back translated, any
// other text comes back unchanged.
using TTextMapper = std::function<QString(const QString& text)>;
// Translates the texts of one sub-object, given as a pointer of the registered type.
using TSubObjectTranslator = std::function<void(void* object, const TTextMapper& map)>;

// Before translate runs, OnTranslateObject sees the sub-object as a TObjectRef whose Instance is
// the pointer (Meta is the gadget's meta object for a gadget type, otherwise null) and may veto it.
//
// Makes the walk enter object-valued properties of the given pointer type (e.g.
// QMetaType::fromType<TScalePropsHoriz*>()) with translate. A later registration for the same
// type replaces the earlier one. Meant for start-up, on the user-interface thread.
void RegisterSubObjectTranslator(QMetaType pointerType, TSubObjectTranslator translate);
// Removes a registration (for tests and for code that unloads a library).
void UnregisterSubObjectTranslator(QMetaType pointerType);

// The same for several pointer types that share a base class, e.g.
//   RegisterSubObjectTranslator<TScaleProps, TScalePropsHoriz, TScalePropsVert>(
//       [](TScaleProps* axis, const TTextMapper& map) { axis->SetCaption(map(axis->Caption())); });
template <class Base, class... Types>
void RegisterSubObjectTranslator(std::function<void(Base*, const TTextMapper&)> translate) {
    (RegisterSubObjectTranslator(QMetaType::fromType<Types*>(),
                                 [translate](void* object, const TTextMapper& map) {
                                     translate(static_cast<Types*>(object), map);
                                 }),
     ...);
}
