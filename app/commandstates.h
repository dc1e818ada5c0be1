#pragma once
// Enabled states of the ribbon's commands after New, Open, Save and Save As.
#include <functional>
#include <optional>

class CommandActionTable;
class QWidget;

struct CommandStateRow {
    std::optional<bool> designPendingShown;
    // 1001, 1002, 1003, 1004, 1008, 1009, 1010; none = not touched
    std::optional<bool> enabled[7];
};

// Row n (1 … 4) of the state table.
const CommandStateRow &commandStateRow(int n);

// The seven command numbers in the table's column order.
inline constexpr int kStateColumns[7] = {1001, 1002, 1003, 1004, 1008, 1009, 1010};

// Writes row n into the actions; `setDesignPending` shows the marker where the row says so.
void applyCommandStateRow(int n, CommandActionTable &actions, const std::function<void(bool)> &setDesignPending);

// The six project pane buttons, in the order load sheet, New, Open, Save, Save As and
// open the data document, of the "Calc" pane.
void setProjectPaneButtons(QWidget *projectPane, bool loadSheet, bool newProject, bool openProject, bool save,
                           bool saveAs, bool openDocument);
