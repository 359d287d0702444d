#pragma once
// TDisplayList: the growable array of chart items behind a chart, with its item count.
//
// The array itself lives in a TItemArray that all charts of a sharing group hold through a
// shared pointer, while each chart keeps its own item count; the group keeps the counts equal.
// Appending grows the array in blocks of the chart's allocation step, so thousands of appends
// reallocate only a handful of times and sharing the list costs one pointer copy per chart.

#include "rchart/ChartItem.h"

#include <QString>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>

// The records of a list. Capacity is the list's capacity as the chart reports it (it grows in
// whole allocation steps and is 0 after clearing); Reserved is the storage actually held, which
// a cleared list keeps for its next fill (up to kKeptRecords) so that a chart refilled with
// thousands of items at every step does not allocate and copy its array again each time.
// TChartItem is trivially copyable, so the storage is plain memory grown with realloc.
struct TItemArray {
    static constexpr int kKeptRecords = 100000;

    TItemArray() = default;
    TItemArray(const TItemArray&) = delete;
    TItemArray& operator=(const TItemArray&) = delete;
    ~TItemArray() { std::free(Items); }

    TChartItem* Items = nullptr;
    int Capacity = 0;
    int Reserved = 0;
};

class TDisplayList {
public:
    TDisplayList() : fArray(std::make_shared<TItemArray>()) {}

    int Count() const { return fCount; }
    int Capacity() const { return fArray->Capacity; }
    // The valid items [0, Count()).
    const TChartItem* Items() const { return fArray->Items; }

    // The record at index Count(), growing the array by allocStep records first when it is full;
    // the count is raised by one. The record's contents are undefined: the caller fills it.
    TChartItem& Append(int allocStep) {
        if (fCount >= fArray->Capacity) Grow(allocStep, fCount);
        return fArray->Items[fCount++];
    }
    // count (at least 1) records at index Count(), the array grown as count Appends would grow
    // it; the count is raised by count. Their contents are undefined: the caller fills them.
    // When the array cannot grow (std::bad_alloc), nothing is appended.
    TChartItem* AppendMany(int count, int allocStep) {
        if (count > INT_MAX - fCount) throw std::bad_alloc();
        const int last = fCount + count - 1;
        if (last >= fArray->Capacity) Grow(allocStep, last);
        TChartItem* first = fArray->Items + fCount;
        fCount += count;
        return first;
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

    // Text of an ikText item: stored in Windows-1252, cut to kChartItemTextLen characters.
    static void SetText(TChartItem& item, const QString& text);
    static QString TextOf(const TChartItem& item);

private:
    // Raises the capacity in whole steps of allocStep until the record at index exists.
    void Grow(int allocStep, int index);

    std::shared_ptr<TItemArray> fArray;
    int fCount = 0;
};
