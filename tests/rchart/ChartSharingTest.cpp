// Sharing one display list among charts: joining, refusals, propagation, destruction.

#include "platform/Dialogs.h"
#include "rchart/RChart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace {
// Collects the information dialogues instead of showing them.
class ChartSharing : public ::testing::Test {
protected:
    void SetUp() override {
        fOld = SetInformationPresenter(
            [this](QWidget*, const QString& message) { messages.push_back(message); });
    }
    void TearDown() override { SetInformationPresenter(fOld); }
    QStringList messages;

private:
    TInformationPresenter fOld;
};
} // namespace

TEST_F(ChartSharing, ChainsJoinTheOwnerAndCountsStayEqual) {
    TRChart a, b, c;
    a.DrawTo(1, 1);
    b.SetUseDataOf(&a);
    c.SetUseDataOf(&b); // C names a client: it becomes a client of A
    EXPECT_EQ(c.UseDataOf(), &a);
    EXPECT_EQ(a.ClientCount(), 2);
    EXPECT_EQ(b.ClientCount(), 0);
    EXPECT_EQ(c.ItemCount(), 1);

    c.DrawTo(2, 2); // added to a client: visible in the owner and the other client
    b.Line(0, 0, 3, 3);
    a.SetAllocSize(1);
    a.DrawTo(4, 4);
    for (TRChart* chart : {&a, &b, &c}) {
        ASSERT_EQ(chart->ItemCount(), 4);
        EXPECT_EQ(chart->Item(1).X1, 2);
        EXPECT_EQ(chart->Item(2).ItemKind, ikLine);
        EXPECT_EQ(chart->Item(3).X1, 4);
    }
    b.ClearItems(); // clearing any member empties the group
    for (TRChart* chart : {&a, &b, &c}) EXPECT_EQ(chart->ItemCount(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ChartSharing, RefusalsShowTheirMessageAndChangeNothing) {
    TRChart owner, other;
    std::vector<std::unique_ptr<TRChart>> clients;
    clients.reserve(5);
    for (int i = 0; i < 5; ++i) clients.push_back(std::make_unique<TRChart>());
    for (int i = 0; i < 4; ++i) clients[i]->SetUseDataOf(&owner);
    clients[4]->SetUseDataOf(clients[1].get());
    EXPECT_EQ(clients[4]->UseDataOf(), nullptr);
    EXPECT_EQ(owner.ClientCount(), 4);

    owner.SetUseDataOf(&owner);
    owner.SetUseDataOf(&other);
    EXPECT_EQ(owner.UseDataOf(), nullptr);
    EXPECT_EQ(messages,
              QStringList({QStringLiteral("RChart: Max. number of data shares exceeded"),
                           QStringLiteral("RChart: Cannot share data with myself"),
                           QStringLiteral("RChart: Cannot use foreign data. Other RCharts "
                                          "are using my own data.")}));
    // A client that names another client of its own owner stays where it is.
    messages.clear();
    clients[3]->SetUseDataOf(clients[0].get());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(owner.Client(3), clients[3].get());
}

TEST_F(ChartSharing, LeavingKeepsTheItemsAndClosesTheGap) {
    TRChart a, b, c;
    b.SetUseDataOf(&a);
    c.SetUseDataOf(&a);
    a.DrawTo(1, 1);
    b.SetUseDataOf(nullptr);
    EXPECT_EQ(a.ClientCount(), 1);
    EXPECT_EQ(a.Client(0), &c);
    EXPECT_EQ(b.ItemCount(), 1);
    a.ClearItems(); // the group changes without the chart that left
    a.DrawTo(7, 7);
    EXPECT_EQ(b.Item(0).X1, 1);
    b.DrawTo(2, 2);
    EXPECT_EQ(a.ItemCount(), 1);
    EXPECT_EQ(a.Item(0).X1, 7);
    EXPECT_EQ(c.Item(0).X1, 7);
}

TEST_F(ChartSharing, JoiningTakesTheOwnersItemsAndRepaints) {
    TRChart a, b;
    a.DrawTo(1, 1);
    b.DrawTo(5, 5);
    b.DrawTo(6, 6);
    const int paints = b.PaintCount();
    b.SetUseDataOf(&a);
    EXPECT_EQ(b.ItemCount(), 1);
    EXPECT_EQ(b.Item(0).X1, 1);
    EXPECT_EQ(b.PaintCount(), paints + 1);
    b.SetAutoRedraw(false);
    b.SetUseDataOf(nullptr);
    EXPECT_EQ(b.PaintCount(), paints + 1);
}

// Destroying the members of a group in every order leaves no chart referring to a destroyed one
// (the sanitizers catch any use after free).
TEST_F(ChartSharing, DestructionInEveryOrderIsClean) {
    std::vector<int> order(4);
    std::iota(order.begin(), order.end(), 0);
    do {
        std::vector<std::unique_ptr<TRChart>> charts;
        charts.reserve(4);
        for (int i = 0; i < 4; ++i) charts.push_back(std::make_unique<TRChart>());
        charts[0]->DrawTo(1, 1);
        for (int i = 1; i < 4; ++i) charts[i]->SetUseDataOf(charts[0].get());
        for (int k = 0; k < 4; ++k) {
            charts[order[k]].reset();
            for (auto& chart : charts) {
                if (!chart) continue;
                chart->DrawTo(k, k);
                chart->ShowItems();
                for (int n = 0; n < chart->ClientCount(); ++n) EXPECT_NE(chart->Client(n), nullptr);
                if (TRChart* owner = chart->UseDataOf()) {
                    EXPECT_GT(owner->ClientCount(), 0);
                }
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(ChartSharing, ShowItemsAsksTheWholeGroupToRepaint) {
    TRChart owner, first, second, alone;
    first.SetUseDataOf(&owner);
    second.SetUseDataOf(&owner);
    second.SetAutoRedraw(false); // a chart without AutoRedraw ignores repaint requests
    const int o = owner.PaintCount(), f = first.PaintCount(), s = second.PaintCount();
    first.DrawTo(1, 1);
    first.ShowItems();
    EXPECT_EQ(owner.PaintCount(), o + 1);
    EXPECT_EQ(first.PaintCount(), f + 1);
    EXPECT_EQ(second.PaintCount(), s);
    EXPECT_EQ(alone.PaintCount(), 0);
}
