#include "rchart/DisplayList.h"

#include "platform/Win1252.h"

#include <algorithm>
#include <climits>
#include <new>

void TDisplayList::Clear() {
    fArray->Items.reset();
    fArray->Capacity = 0;
    fCount = 0;
}

void TDisplayList::Grow(int allocStep) {
    if (allocStep < 1) allocStep = 1;
    // Grow in whole steps until the record at fCount exists; a capacity past the int range is
    // an allocation failure like any other.
    const int oldCapacity = fArray->Capacity;
    int newCapacity = oldCapacity;
    do {
        if (newCapacity > INT_MAX - allocStep) throw std::bad_alloc();
        newCapacity += allocStep;
    } while (newCapacity <= fCount);
    std::unique_ptr<TChartItem[]> items(new TChartItem[newCapacity]);
    if (fArray->Items)
        std::copy_n(fArray->Items.get(), std::min(oldCapacity, newCapacity), items.get());
    fArray->Items = std::move(items);
    fArray->Capacity = newCapacity;
}

void TDisplayList::MakePrivate() {
    auto own = std::make_shared<TItemArray>();
    if (fCount > 0) {
        own->Items.reset(new TChartItem[fCount]);
        std::copy_n(fArray->Items.get(), fCount, own->Items.get());
        own->Capacity = fCount;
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
