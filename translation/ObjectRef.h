#pragma once
// TObjectRef: an object the translation walk visits, seen through Qt's reflection. Components are
// QObjects; sub-objects with published texts that are not components (such as a chart's axis
// settings) are gadgets, reached through their meta object and an untyped pointer.

#include <QMetaObject>
#include <QObject>

struct TObjectRef {
    void* Instance = nullptr;
    const QMetaObject* Meta = nullptr;

    TObjectRef() = default;
    // A QObject, with the meta object of its dynamic class.
    static TObjectRef Of(QObject* object) {
        TObjectRef r;
        r.Instance = object;
        r.Meta = object ? object->metaObject() : nullptr;
        return r;
    }
    // A gadget with the given meta object (its dynamic class's, when the caller knows it).
    static TObjectRef OfGadget(void* gadget, const QMetaObject* meta) {
        TObjectRef r;
        r.Instance = gadget;
        r.Meta = gadget ? meta : nullptr;
        return r;
    }

    bool IsNull() const { return Instance == nullptr; }
    bool IsQObject() const { return Meta && Meta->inherits(&QObject::staticMetaObject); }
    // The object as a QObject, or nullptr for a gadget.
    QObject* AsQObject() const { return IsQObject() ? static_cast<QObject*>(Instance) : nullptr; }
    bool operator==(const TObjectRef& o) const { return Instance == o.Instance; }
};
