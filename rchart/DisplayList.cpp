#include "rchart/DisplayList.h"

#include "platform/Win1252.h"

#include <algorithm>
#include <climits>
#include <new>
#include <type_traits>
#include <utility>

// Records live in plain memory (malloc/realloc), which needs them trivially copyable.
static_assert(std::is_trivially_copyable_v<TChartItem>);

void TDisplayList::Clear() {
    TItemArray& a = *fArray;
    a.Capacity = 0;
    if (a.Reserved > TItemArray::kKeptRecords) {
        std::free(std::exchange(a.Items, nullptr));
        a.Reserved = 0;
    }
    fCount = 0;
}

void TDisplayList::Grow(int allocStep, int index) {
    if (allocStep < 1) allocStep = 1;
    // Grow in whole steps until the record at index exists; a capacity past the int range is
    // an allocation failure like any other.
    TItemArray& a = *fArray;
    int newCapacity = a.Capacity;
    do {
        if (newCapacity > INT_MAX - allocStep) throw std::bad_alloc();
        newCapacity += allocStep;
    } while (newCapacity <= index);
    if (newCapacity > a.Reserved) {
        // realloc keeps the records: the old storage holds every valid item.
        void* items = std::realloc(a.Items, std::size_t(newCapacity) * sizeof(TChartItem));
        if (!items) throw std::bad_alloc();
        a.Items = static_cast<TChartItem*>(items);
        a.Reserved = newCapacity;
    }
    a.Capacity = newCapacity;
}

void TDisplayList::MakePrivate() {
    auto own = std::make_shared<TItemArray>();
    if (fCount > 0) {
        own->Items =
            static_cast<TChartItem*>(std::malloc(std::size_t(fCount) * sizeof(TChartItem)));
        if (!own->Items) throw std::bad_alloc();
        std::copy_n(fArray->Items, fCount, own->Items);
        own->Capacity = own->Reserved = fCount;
    }
    fArray = std::move(own);
}

void TDisplayList::SetText(TChartItem& item, const QString& text) {
    const QByteArray bytes = EncodeWin1252(text.left(kChartItemTextLen));
    const int n = std::min<int>(bytes.size(), kChartItemTextLen);
    std::copy_n(bytes.constData(), n, item.Text.data());
    std::fill(item.Text.begin() + n, item.Text.end(), '\0');
    item.TextLen = std::uint8_t(n);
}

QString TDisplayList::TextOf(const TChartItem& item) {
    const int n = std::min<int>(item.TextLen, kChartItemTextLen);
    return DecodeWin1252(QByteArray(item.Text.data(), n));
}
