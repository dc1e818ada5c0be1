/*
 * Holds a fixed four-row table of command states and writes one row into the action table. Each
 * column's command and the design-pending marker are set only where the row holds a value. Also
 * enables the project pane's buttons by object name.
 */
#include "app/commandstates.h"

#include "platform/commandbars.h"

#include <QWidget>

const CommandStateRow &commandStateRow(int n)
{
    static const CommandStateRow rows[4] = {
        // applyStatesAfterNew, after New
        {true, {true, true, true, false, false, true, true}},
        // applyStatesAfterOpen, after Open
        {true, {true, true, false, true, true, true, true}},
        // applyStatesAfterSave, after Save: Save As keeps its state
        {std::nullopt, {true, true, false, std::nullopt, true, true, true}},
        // applyStatesAfterSaveAs, after Save As
        {std::nullopt, {true, true, false, false, true, true, true}},
    };
    // qBound keeps n in 1..4, so 0 reads row 1 and 7 reads row 4.
    return rows[qBound(1, n, 4) - 1];
}

void applyCommandStateRow(int n, CommandActionTable &actions, const std::function<void(bool)> &setDesignPending)
{
    const CommandStateRow &row = commandStateRow(n);
    // An empty optional, or no callback, leaves the marker as it is.
    if (row.designPendingShown && setDesignPending)
        setDesignPending(*row.designPendingShown);
    for (int i = 0; i < 7; ++i)
        if (row.enabled[i])
            actions.setEnabled(kStateColumns[i], *row.enabled[i]);
}

void setProjectPaneButtons(QWidget *pane, bool loadSheet, bool newProject, bool openProject, bool save, bool saveAs,
                           bool openDocument)
{
    if (!pane)
        return;
    // Save As drives PushButton6 and open-document drives PushButton5. A button that is not found
    // is skipped.
    const std::pair<const char *, bool> order[] = {
        {"PushButton1", loadSheet}, {"PushButton2", newProject}, {"PushButton3", openProject},
        {"PushButton4", save},      {"PushButton6", saveAs},     {"PushButton5", openDocument},
    };
    for (const auto &[name, on] : order)
        if (auto *w = pane->findChild<QWidget *>(QString::fromLatin1(name)))
            w->setEnabled(on);
}
