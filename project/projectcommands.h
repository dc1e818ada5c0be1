#pragma once
// The project commands New, Open, Save and Save As, each in its ribbon form (run by the
// main window for commands 1001 to 1004) and its pane form (the buttons of the "Calc"
// pane). Every entry point starts with the default-sheet guard; the ribbon forms end by
// calling the main window's applyStatesAfterNew to applyStatesAfterSaveAs.
//
// A failing step stops its command with one "Lintavo" message; nothing after it runs.
#include "storage/projectfileset.h"
#include "project/projecthost.h"
#include "design/labelobjects.h"

#include <QString>
#include <functional>

class ProjectSession;

enum class ProjectCommand { New, Open, Save, SaveAs };
enum class CommandForm { Pane, Ribbon };
enum class CommandOutcome { Completed, Cancelled, Failed };

class ProjectCommands
{
public:
    ProjectCommands(ProjectHost &host, ProjectSession &session);

    // Ribbon forms (commands 1001, 1002, 1003, 1004).
    void RibbonNewProject();
    void RibbonOpenProject();
    void RibbonSaveProject();
    void RibbonSaveProjectAs();
    // Pane forms (the New, Open, Save and Save As buttons of the "Calc" pane).
    void paneNewProject();
    void paneOpenProject();
    void paneSaveProject();
    void paneSaveProjectAs();

    // The message a command shows while a catalogue sheet other than the default one is applied.
    static QString guardMessage(ProjectCommand command, CommandForm form);
    // Shows the command's guard message and gives false while the catalogue is collapsed.
    bool defaultSheetGuard(ProjectCommand command, CommandForm form);

    // Empties the design: R1 field list, R2 data grid, R3 grips, R4 property panel and
    // selection, R5 every object with its index list.
    void resetFieldList();       // R1
    void resetDataGrid();        // R2
    void releaseGrips();         // R3
    void clearSelection();       // R4
    void removeAllObjects();     // R5
    void designReset();          // R1 to R5 in this order

    // Saves the whole project under `projectFileName` (settings file into the session's
    // settings folder, object files under its base folder), rebuilds the field list and
    // the grid header, has the data document created and confirms (`savedNote` joins the
    // confirmation). On success the session takes the name. A failure before the new files
    // are complete on disk shows its message and changes neither the files, the session,
    // the field list nor the grid; one after that (the next open puts the files in place)
    // still counts as saved, and the message says so instead of confirming.
    // `underNewName` (Save As): a name that the data document cannot have refuses the save
    // before anything is written, as it does for a project not yet on disk; a Save of a
    // project whose files bear the name already saves them, and says that its document
    // could not be made.
    CommandOutcome saveProjectFiles(const QString &projectFileName, const QString &savedNote = {},
                                    bool underNewName = true);
    // Asks for a settings file, reads and checks the whole set, then runs `resetDesign`
    // and applies the settings records and the objects. A cancel or a damaged set changes
    // nothing. A settings file without a record is said so; one chosen outside the project
    // folder then gives way to the project folder's file of that name when that one holds
    // the layout.
    CommandOutcome openProjectFiles(const std::function<void()> &resetDesign);
    // Applies the records of a read set: settings record by record, then the objects.
    void applySettingsRecord(const SheetSettingsRecord &record);
    CommandOutcome applyProjectContent(const ProjectContent &content);
    // Asks for a new project's name: the chosen path, or empty when the dialog was
    // cancelled, the name is no project file's or replacing a project of that name was declined.
    QString askNewProjectName();
    // Creates the seven files of the chosen name empty, in the project folder whatever
    // folder was chosen (the user is told when it was another).
    CommandOutcome createNewProjectFiles(const QString &chosen);

    // The picture of a picture record: loaded when the path is absolute (or carries a
    // drive), else none; an unreadable file gives none too.
    static QImage loadRecordPicture(const QString &picturePath);
    static PictureRead readRecordPicture(const QString &picturePath);

private:
    void closeNotice(bool withCancel, bool *cancelled);
    void setPaneButtons(bool load, bool newB, bool open, bool save, bool saveAs, bool openDocument);
    void openCommand(CommandForm form);
    void newCommand(CommandForm form);
    void saveCommand(CommandForm form);
    void saveAsCommand(CommandForm form);
    void setProjectName(const QString &projectFileName);
    bool askReplace(const QString &projectFileName);

    ProjectHost &m_host;
    ProjectSession &m_session;
};
