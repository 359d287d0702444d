#include "ComponentWalk.h"

#include "Babelfish.h"
#include "platform/Component.h"

#include <QAction>
#include <QComboBox>
#include <QList>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QVariant>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<QMetaType, TSubObjectTranslator>>& Registry() {
    static std::vector<std::pair<QMetaType, TSubObjectTranslator>> registry;
    return registry;
}

const TSubObjectTranslator* FindSubObjectTranslator(QMetaType type) {
    for (const auto& [registered, translate] : Registry())
        if (registered == type) return &translate;
    return nullptr;
}

// Qt's own helper widgets inside the standard controls carry names starting with "qt_"; helper
// objects that are neither widgets nor actions (documents, models, layouts) are no components
// either. A library component (TComponent) without a Name is an internal part of its owner,
// such as a chart's axis engines, which mirror the chart's axis settings: translating them
// would bypass the settings and a veto of the chart.
bool IsOwnedComponent(QObject* child) {
    if (child->objectName().startsWith(QLatin1String("qt_"))) return false;
    if (dynamic_cast<TComponent*>(child)) return !child->objectName().isEmpty();
    return child->isWidgetType() || qobject_cast<QAction*>(child);
}

// Qt's helper widgets that hold the user's widgets: the page stack of a tab widget, the
// viewport of a scroll area (and of an MDI area). Their own texts are views of texts the walk
// handles on the control itself, but what was placed inside them belongs to the window.
bool IsHelperContainer(QObject* child) {
    return child->isWidgetType() && child->objectName().startsWith(QLatin1String("qt_"));
}

// The components a component owns: its own children, and the children placed inside its
// helper containers, in the owner's order.
void CollectOwned(QObject* parent, QList<QPointer<QObject>>& owned) {
    for (QObject* child : parent->children()) {
        if (IsOwnedComponent(child))
            owned.append(child);
        else if (IsHelperContainer(child))
            CollectOwned(child, owned);
    }
}

// Text properties of standard controls that are views of texts the walk handles elsewhere:
// writing them would translate the same text twice or pick another item.
bool IsDerivedText(const QObject* object, const char* name) {
    const QLatin1String n(name);
    if (qobject_cast<const QComboBox*>(object)) return n == QLatin1String("currentText");
    if (qobject_cast<const QPlainTextEdit*>(object)) return n == QLatin1String("plainText");
    if (qobject_cast<const QTextEdit*>(object))
        return n == QLatin1String("html") || n == QLatin1String("markdown");
    return false;
}

QVariant Read(TObjectRef obj, const QMetaProperty& prop) {
    if (QObject* o = obj.AsQObject()) return prop.read(o);
    return prop.readOnGadget(obj.Instance);
}

void Write(TObjectRef obj, const QMetaProperty& prop, const QVariant& value) {
    if (QObject* o = obj.AsQObject())
        prop.write(o, value);
    else
        prop.writeOnGadget(obj.Instance, value);
}

} // namespace

void RegisterSubObjectTranslator(QMetaType pointerType, TSubObjectTranslator translate) {
    UnregisterSubObjectTranslator(pointerType);
    if (translate) Registry().emplace_back(pointerType, std::move(translate));
}

void UnregisterSubObjectTranslator(QMetaType pointerType) {
    auto& registry = Registry();
    std::erase_if(registry, [&](const auto& entry) { return entry.first == pointerType; });
}

QString TBabelfish2000::TranslateMarked(const QString& text) {
    if (!text.startsWith(fMarker, Qt::CaseSensitive)) return text;
    return Translate(text.mid(fMarker.size()));
}

void TBabelfish2000::TranslateComponent(QObject* Component) {
    if (!Component) return;
    TranslateObject(TObjectRef::Of(Component));
    // A snapshot of the owned components: translating may add or remove helper children (a
    // label that turns to rich text, for example), and a component may go away on the way.
    QList<QPointer<QObject>> owned;
    CollectOwned(Component, owned);
    for (const QPointer<QObject>& child : owned)
        if (child) TranslateComponent(child);
}

bool TBabelfish2000::MayTranslate(TObjectRef Obj) {
    bool doTranslate = true;
    if (OnTranslateObject) OnTranslateObject(this, Obj, doTranslate);
    return doTranslate;
}

void TBabelfish2000::TranslateObject(TObjectRef Obj) {
    if (Obj.IsNull() || !Obj.Meta) return;
    if (!MayTranslate(Obj)) return;
    for (int i = 0; i < Obj.Meta->propertyCount(); ++i)
        TranslateProperty(Obj, Obj.Meta->property(i));
    if (QObject* o = Obj.AsQObject()) TranslateStandardControl(o);
}

bool TBabelfish2000::TranslateLines(QStringList& lines) {
    bool changed = false;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (!lines[i].startsWith(fMarker, Qt::CaseSensitive)) continue;
        lines[i] = Translate(lines[i].mid(fMarker.size()));
        changed = true;
    }
    return changed;
}

void TBabelfish2000::TranslateProperty(TObjectRef Obj, const QMetaProperty& Prop) {
    const QMetaType type = Prop.metaType();
    if (type.id() == QMetaType::QString) {
        // The component's Name is an identifier, never a text.
        const QLatin1String name(Prop.name());
        if (name == QLatin1String("objectName") || name == QLatin1String("Name")) return;
        if (!Prop.isWritable() || IsDerivedText(Obj.AsQObject(), Prop.name())) return;
        const QString text = Read(Obj, Prop).toString();
        if (text.startsWith(fMarker, Qt::CaseSensitive)) Write(Obj, Prop, TranslateMarked(text));
        return;
    }
    if (type.id() == QMetaType::QStringList) {
        if (!Prop.isWritable()) return;
        QStringList lines = Read(Obj, Prop).toStringList();
        if (TranslateLines(lines)) Write(Obj, Prop, lines);
        return;
    }
    if (type == QMetaType::fromType<QObjectList>()) {
        // A collection: each item is an object of its own.
        const QObjectList items = Read(Obj, Prop).value<QObjectList>();
        QList<QPointer<QObject>> guarded(items.begin(), items.end());
        for (const QPointer<QObject>& item : guarded)
            if (item) TranslateObject(TObjectRef::Of(item));
        return;
    }
    if (type.flags().testFlag(QMetaType::IsPointer)) {
        const TSubObjectTranslator* translate = FindSubObjectTranslator(type);
        if (!translate) return; // fonts, other components, ...: not entered
        const QVariant value = Read(Obj, Prop);
        if (value.metaType() != type) return;
        void* object = *static_cast<void* const*>(value.constData());
        if (!object) return;
        TObjectRef ref = TObjectRef::OfGadget(object, type.metaObject());
        if (!MayTranslate(ref)) return;
        (*translate)(object, [this](const QString& text) { return TranslateMarked(text); });
    }
}

void TBabelfish2000::TranslateStandardControl(QObject* control) {
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        // The page titles and their tips live on the tab widget, not on the pages.
        for (int i = tabs->count() - 1; i >= 0; --i) {
            if (const QString t = tabs->tabText(i); t.startsWith(fMarker, Qt::CaseSensitive))
                tabs->setTabText(i, TranslateMarked(t));
            if (const QString t = tabs->tabToolTip(i); t.startsWith(fMarker, Qt::CaseSensitive))
                tabs->setTabToolTip(i, TranslateMarked(t));
        }
    } else if (auto* bar = qobject_cast<QTabBar*>(control)) {
        for (int i = bar->count() - 1; i >= 0; --i) {
            if (const QString t = bar->tabText(i); t.startsWith(fMarker, Qt::CaseSensitive))
                bar->setTabText(i, TranslateMarked(t));
            if (const QString t = bar->tabToolTip(i); t.startsWith(fMarker, Qt::CaseSensitive))
                bar->setTabToolTip(i, TranslateMarked(t));
        }
    } else if (auto* box = qobject_cast<QToolBox*>(control)) {
        for (int i = box->count() - 1; i >= 0; --i) {
            if (const QString t = box->itemText(i); t.startsWith(fMarker, Qt::CaseSensitive))
                box->setItemText(i, TranslateMarked(t));
            if (const QString t = box->itemToolTip(i); t.startsWith(fMarker, Qt::CaseSensitive))
                box->setItemToolTip(i, TranslateMarked(t));
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        for (int i = combo->count() - 1; i >= 0; --i) {
            const QString text = combo->itemText(i);
            if (text.startsWith(fMarker, Qt::CaseSensitive))
                combo->setItemText(i, TranslateMarked(text));
        }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
        if (TranslateLines(lines)) memo->setPlainText(lines.join(QLatin1Char('\n')));
    }
}
