#pragma once
// The project data pane "Calc": the project buttons (New, Open, Save, Save As), the data
// document's buttons (load a sheet, open the document, help), the sheet selector, the
// progress bar and the records grid. The main window docks it at the bottom.
//
// Controls keep their names as public members and as objectName, so that the main
// window and the project commands reach them directly.
#include "storage/datagrid.h"
#include "storage/fieldlist.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class DataGridModel;

class DataPane : public QWidget
{
    Q_OBJECT
public:
    explicit DataPane(QWidget *parent = nullptr);
    ~DataPane() override;

    // The sheet selector and its load button (part of the design surface).
    QFrame *sheetFrame = nullptr;
    QLabel *sheetSelectorCaption = nullptr; // "Selection Sheets OpenOffice"
    QComboBox *sheetSelector = nullptr; // the sheet names (a long one cut; each item holds it whole as data)
    QLabel *loadButtonBox = nullptr; // coloured box behind the load button
    QPushButton *loadSheetButton = nullptr; // "Load Sheet OpenOffice"
    QProgressBar *progressBar = nullptr;
    // The six project buttons.
    QFrame *projectButtonsFrame = nullptr;
    QPushButton *newButton = nullptr; // "New"
    QPushButton *openButton = nullptr; // "Open"
    QPushButton *saveButton = nullptr; // "Save"
    QPushButton *saveAsButton = nullptr; // "Save AS..."
    QPushButton *openDocumentButton = nullptr; // "Open OpenOffice"
    QPushButton *helpButton = nullptr; // "Help" (always enabled)
    QTableView *recordsView = nullptr; // shows dataGrid()
    QWidget *magnifierHolder = nullptr; // where the magnifier sits

    // The records grid shown by recordsView, and the data-field names.
    DataGrid &dataGrid() { return m_dataGrid; }
    const DataGrid &dataGrid() const { return m_dataGrid; }
    FieldList &fieldList() { return m_fieldList; }
    const FieldList &fieldList() const { return m_fieldList; }

    // projectPaneButtons, in the order load, New, Open, Save, Save As, open document.
    void setProjectPaneButtons(bool load, bool newProject, bool open, bool save, bool saveAs, bool openDocument);

    // The project's name (the caption of the first tab above the canvas); the main
    // window sets where it comes from. Without a source it is "Lintavo Open".
    void setProjectNameSource(std::function<QString()> source) { m_projectNameSource = std::move(source); }
    QString projectName() const;

    // Grid colours: cells, the empty area behind them, the heading cells, the lines.
    struct GridColours {
        QColor cells, background, fixed, lines;
    };
    void setGridColours(const GridColours &colours);
    GridColours gridColours() const { return m_gridColours; }

    // The handlers of the pane's own controls (public so that tests and the ribbon can run them).
    void onLoadSheetButton();
    void onSheetChosen(int position);  // a user's choice only
    void onOpenDocumentButton();
    void onHelpButton();

    // Loads sheet 0, 1 or 2 of the project's data document into the grid; the load
    // button numbers the records in column 0, a choice in the selector does not.
    // Returns false (and leaves grid and selector as they were) when nothing was loaded.
    bool loadSheet(int sheetIndex, bool numberRecords = true);

signals:
    // The project commands of the pane: the main window connects them.
    void newRequested();
    void openRequested();
    void saveRequested();
    void saveAsRequested();
    // A sheet was read into the grid.
    void sheetLoaded(int sheetIndex);

private:
    void build();
    void applyGridColours();

    DataGrid m_dataGrid;
    FieldList m_fieldList;
    DataGridModel *m_model = nullptr;
    GridColours m_gridColours;
    std::function<QString()> m_projectNameSource;
};
