#pragma once
// TDisplayList: the growable array of chart items behind a chart, with its item count.
//
// The array itself lives in a TItemArray that all charts of a sharing group hold through a
// shared pointer, while each chart keeps its own item count; the group keeps the counts equal.
// Appending grows the array in blocks of the chart's allocation step, so thousands of appends
// reallocate only a handful of times and sharing the list costs one pointer copy per chart.

#include "rchart/ChartItem.h"

#include <QString>
#include <memory>

struct TItemArray {
    std::unique_ptr<TChartItem[]> Items;
    int Capacity = 0;
};

class TDisplayList {
public:
    TDisplayList() : fArray(std::make_shared<TItemArray>()) {}

    int Count() const { return fCount; }
    int Capacity() const { return fArray->Capacity; }
    // The valid items [0, Count()).
    const TChartItem* Items() const { return fArray->Items.get(); }

    // The record at index Count(), growing the array by allocStep records first when it is full;
    // the count is raised by one. The record keeps whatever it held before: the caller fills
    // every field it uses.
    TChartItem& Append(int allocStep) {
        if (fCount >= fArray->Capacity) Grow(allocStep);
        return fArray->Items[fCount++];
    }

    // Empties the list and releases the array (count and capacity 0). The array object stays
    // shared, so every chart that takes this list's state afterwards is empty too.
    void Clear();

    // Takes the array and the count of another list (the same array object afterwards).
    void ShareFrom(const TDisplayList& other) {
        if (fArray != other.fArray) fArray = other.fArray;
        fCount = other.fCount;
    }

    // Gives this list an array of its own holding a copy of its items, so that it no longer
    // writes into (or sees changes of) an array it shared with others.
    void MakePrivate();

    bool SharesArrayWith(const TDisplayList& other) const { return fArray == other.fArray; }

    // Text of an ikText item: stored in Windows-1252, cut to kChartItemTextLen characters.
    static void SetText(TChartItem& item, const QString& text);
    static QString TextOf(const TChartItem& item);

private:
    void Grow(int allocStep);

    std::shared_ptr<TItemArray> fArray;
    int fCount = 0;
};
