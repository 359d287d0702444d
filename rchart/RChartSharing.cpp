// TRChart: sharing one display list among the charts of a group.
//
// A group is one data owner and up to four clients. All of them refer to one item array and
// keep equal item counts; groups never nest (a client's UseDataOf always names the owner).

#include "rchart/RChart.h"

#include "platform/Dialogs.h"

void TRChart::PropagateToGroup() {
    if (fUseDataOf) {
        TRChart* owner = fUseDataOf;
        owner->fList.ShareFrom(fList);
        for (int i = 0; i < owner->fNumClients; ++i) owner->fClients[i]->fList.ShareFrom(fList);
    }
    for (int i = 0; i < fNumClients; ++i) fClients[i]->fList.ShareFrom(fList);
}

void TRChart::SetUseDataOf(TRChart* chart) {
    if (chart == this) {
        ShowInformation(this, QStringLiteral("RChart: Cannot share data with myself"));
        return;
    }
    if (fNumClients > 0) {
        ShowInformation(
            this, QStringLiteral(
                      "RChart: Cannot use foreign data. Other RCharts are using my own data."));
        return;
    }
    if (chart == fUseDataOf) return;
    if (!chart) {
        LeaveGroup();
        RequestRepaint();
        return;
    }
    // Groups never nest: joining a client means joining its owner.
    TRChart* owner = chart->fUseDataOf ? chart->fUseDataOf : chart;
    // Naming another client of the own owner keeps the chart where it is.
    if (owner == fUseDataOf) return;
    if (owner->fNumClients >= kMaxClients) {
        ShowInformation(this, QStringLiteral("RChart: Max. number of data shares exceeded"));
        return;
    }
    LeaveGroup();
    fUseDataOf = owner;
    fList.ShareFrom(owner->fList);
    owner->fClients[owner->fNumClients++] = this;
    RequestRepaint();
}

void TRChart::LeaveGroup() {
    if (!fUseDataOf) return;
    fUseDataOf->RemoveClient(this);
    fUseDataOf = nullptr;
    // The chart keeps showing what it showed, from a copy of its own: the group's array goes on
    // changing without it.
    fList.MakePrivate();
}

void TRChart::RemoveClient(TRChart* client) {
    int j = 0;
    for (int i = 0; i < fNumClients; ++i)
        if (fClients[i] != client) fClients[j++] = fClients[i];
    for (int i = j; i < fNumClients; ++i) fClients[i] = nullptr;
    fNumClients = j;
}
