#pragma once
// A script of edits to the layout pane, decoded from bytes: what the layout fuzz target
// runs, and what the tests replay from a saved input.
//
// Each step is one operation byte, one length byte and that many bytes of text (UTF-8);
// a length of 255 takes the rest of the input, so a step can carry a long text.
// The operation byte picks the control and the action:
//   control = (op / 5) % 8, in the order of the settings record: rows, columns, label
//             height, label width, top margin, left margin, horizontal gap, vertical gap;
//   action  = op % 5: 0 the text is assigned to the edit, 1 a click on the spinner's up
//             button, 2 on its down button, 3 the spinner is assigned the text's whole
//             number, 4 the text is typed into the edit key by key.
#include "layout/layoutpane.h"
#include "platform/editspin.h"
#include "platform/numberformat.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace layoutscript {

enum class Action { AssignText, StepUp, StepDown, AssignValue, TypeKeys };

struct Step {
    int control = 0;
    Action action = Action::AssignText;
    QString text;
};

inline std::vector<Step> decode(const QByteArray &data)
{
    std::vector<Step> steps;
    qsizetype i = 0;
    while (i < data.size()) {
        const auto op = static_cast<unsigned char>(data[i++]);
        qsizetype length = 0;
        if (i < data.size())
            length = static_cast<unsigned char>(data[i++]);
        if (length == 255 || i + length > data.size())
            length = data.size() - i;
        Step step;
        step.control = (op / 5) % 8;
        step.action = static_cast<Action>(op % 5);
        step.text = QString::fromUtf8(data.mid(i, length));
        i += length;
        steps.push_back(std::move(step));
    }
    return steps;
}

inline FlatEdit *editOf(LayoutPane &pane, int control)
{
    FlatEdit *edits[] = {pane.rowCountEdit(),  pane.columnCountEdit(), pane.labelHeightEdit(),
                         pane.labelWidthEdit(), pane.topMarginEdit(),   pane.leftMarginEdit(),
                         pane.horizontalGapEdit(), pane.verticalGapEdit()};
    return edits[control];
}

inline UpDown *spinnerOf(LayoutPane &pane, int control)
{
    UpDown *spinners[] = {pane.rowCountSpinner(),  pane.columnCountSpinner(), pane.labelHeightSpinner(),
                          pane.labelWidthSpinner(), pane.topMarginSpinner(),   pane.leftMarginSpinner(),
                          pane.horizontalGapSpinner(), pane.verticalGapSpinner()};
    return spinners[control];
}

// Runs the steps on the pane as a user (or a reader of a project) would.
inline void run(LayoutPane &pane, const std::vector<Step> &steps)
{
    for (const Step &step : steps) {
        FlatEdit *edit = editOf(pane, step.control);
        UpDown *spinner = spinnerOf(pane, step.control);
        switch (step.action) {
        case Action::AssignText:
            edit->setText(step.text);
            break;
        case Action::StepUp:
            spinner->stepBy(1);
            break;
        case Action::StepDown:
            spinner->stepBy(-1);
            break;
        case Action::AssignValue:
            spinner->setValue(numfmt::toInt32(step.text).value_or(0));
            break;
        case Action::TypeKeys:
            for (const QChar ch : step.text) {
                int code = ch.unicode();
                pane.filterLayoutKey(edit, code);
                if (code != 0 && code != 13)
                    edit->insert(QString(ch));
            }
            break;
        }
    }
}

} // namespace layoutscript
