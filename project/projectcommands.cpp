#include "project/projectcommands.h"

#include "platform/documentsfolders.h"
#include "platform/filedialog.h"
#include "platform/messageservice.h"
#include "platform/numberformat.h"
#include "storage/datadocument.h"
#include "storage/fileswitch.h"
#include "storage/projectsession.h"

#include <QDir>
#include <QFileInfo>
#include "design/labelobjects.h"

namespace {

const QString kSavedMessage = QStringLiteral("The data was saved correctly");
const QString kCloseNotice = QStringLiteral("You are about to close the project, do you agree?");

QString pathOfFolder(const QString &folder)
{
    return QDir::cleanPath(folder);
}

// Creates the missing documents folders as the start-up does, but shows the message of
// one folder as a plain box (no icon, one OK button) under its own title: New and Save As
// announce the folder they look after themselves that way.
void ensureFoldersAnnouncing(const QString &folderMessage, const QString &title)
{
    class Styled : public MessageService
    {
    public:
        Styled(const QString &text, const QString &title) : m_text(text), m_title(title) {}
        MsgAnswer show(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) override
        {
            if (text == m_text)
                return messageService().show(m_title, text, MsgIcon::NoIcon, MsgButtons::Ok);
            return messageService().show(title, text, icon, buttons);
        }

    private:
        QString m_text, m_title;
    } styled(folderMessage, title);
    ensureDocumentsFolders(styled);
}

// The name of a project file, as Open takes it: something before ".bar" (in any case).
bool isProjectFileName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".bar"), Qt::CaseInsensitive) && fileName.size() > 4;
}

QString notAProjectFileName(const QString &what, const QString &chosen)
{
    return QStringLiteral("%1: \"%2\" is not a project file name (*.bar), so it would not open again. Nothing was "
                          "changed.")
        .arg(what, QDir::toNativeSeparators(chosen));
}

// True when the chosen file is the project folder's own file of that name.
bool isInProjectFolder(const QString &chosen, const ProjectFileSet &set)
{
    return QFileInfo(chosen).absoluteFilePath() == QFileInfo(set.settingsPath()).absoluteFilePath();
}

// Projects lie in the project folder whatever folder the dialog was left in: what the
// user is told when they chose another one.
QString keptInProjectFolder(const QString &what, const QString &chosen, const ProjectFileSet &set)
{
    return QStringLiteral("%1 in the project folder \"%2\", where projects are kept; nothing was written in \"%3\".")
        .arg(what, QDir::toNativeSeparators(QFileInfo(set.settingsPath()).absolutePath()),
             QDir::toNativeSeparators(QFileInfo(chosen).absolutePath()));
}

// The file system holds the names of every file the project writes: the seven files of
// the set and its data document.
bool projectNamesFit(const ProjectFileSet &set, const QString &projectName, ProjectFileError *error)
{
    return set.namesFit(error) && ProjectFileSet::nameFits(dataDocumentPath(projectName), error);
}

const QString kProjectFolderCreated = QStringLiteral("The project folder has been created inside the LintavoOpen folder");
const QString kBaseFolderCreated = QStringLiteral("The LintavoOpen folder has been created in my documents");

} // namespace

ProjectCommands::ProjectCommands(ProjectHost &host, ProjectSession &session) : m_host(host), m_session(session) {}

// ---- guard, notice, reset ------------------------------------------------------------

QString ProjectCommands::guardMessage(ProjectCommand command, CommandForm form)
{
    if (form == CommandForm::Pane) {
        switch (command) {
        case ProjectCommand::New:
            return QStringLiteral(":] :]   Click on the label list.The 01278 label BEFORE creating a NEW PROJECT file   [: [:");
        case ProjectCommand::Open:
            return QStringLiteral(
                ":] :]   Click on the label list.Click on the 01278 label BEFORE OPENING a project file   [: [:");
        case ProjectCommand::Save:
            return QStringLiteral(
                ":] :]   Click on the label list.Click on the 01278 label BEFORE SAVING a project file   [: [:");
        case ProjectCommand::SaveAs:
            return QStringLiteral(
                ":] :] Click on the label list.Click on the 01278 label BEFORE SAVING AS... a project file [: [:");
        }
    }
    switch (command) {
    case ProjectCommand::New:
        return QStringLiteral(":] :] Click on the label list.The 01278 BEFORE creating a NEW project file [: [:");
    case ProjectCommand::Open:
        return QStringLiteral(":] :] Click on the label list.The 01278 BEFORE OPENING a project file [: [:");
    case ProjectCommand::Save:
        return QStringLiteral(":] :] Click on the label list.The 01278 BEFORE SAVING a project file [: [:");
    case ProjectCommand::SaveAs:
        return QStringLiteral(":] :] Click on the label list.The 01278 BEFORE SAVCING AS... a project file [: [:");
    }
    return {};
}

bool ProjectCommands::defaultSheetGuard(ProjectCommand command, CommandForm form)
{
    if (!m_host.catalogueCollapsed())
        return true;
    messageService().info(guardMessage(command, form));
    return false;
}

void ProjectCommands::closeNotice(bool withCancel, bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    if (m_host.textObjectCount() == 0)
        return;
    const QString text = kCloseNotice + m_host.projectTabCaption();
    const MsgAnswer answer = messageService().show(QStringLiteral("Lintavo"), text, MsgIcon::NoIcon,
                                                   withCancel ? MsgButtons::OkCancel : MsgButtons::Ok);
    if (withCancel && cancelled && answer == MsgAnswer::Cancel)
        *cancelled = true;
}

void ProjectCommands::resetFieldList() { m_host.clearFieldList(); }
void ProjectCommands::resetDataGrid() { m_host.resetDataGrid(); }
void ProjectCommands::releaseGrips() { m_host.releaseGrips(); }
void ProjectCommands::clearSelection() { m_host.clearPropertyPanel(); }
void ProjectCommands::removeAllObjects() { m_host.removeAllObjects(); }

void ProjectCommands::designReset()
{
    resetFieldList();
    resetDataGrid();
    releaseGrips();
    clearSelection();
    removeAllObjects();
}

void ProjectCommands::setPaneButtons(bool load, bool newB, bool open, bool save, bool saveAs, bool openDocument)
{
    m_host.setPaneButton(PaneButton::LoadSheet, load);
    m_host.setPaneButton(PaneButton::New, newB);
    m_host.setPaneButton(PaneButton::Open, open);
    m_host.setPaneButton(PaneButton::Save, save);
    m_host.setPaneButton(PaneButton::SaveAs, saveAs);
    m_host.setPaneButton(PaneButton::OpenDocument, openDocument);
}

void ProjectCommands::setProjectName(const QString &projectFileName)
{
    m_session.projectFileName = projectFileName;
    m_session.projectName = projectNameOf(projectFileName);
    m_host.setProjectTabCaption(m_session.projectName);
}

bool ProjectCommands::askReplace(const QString &projectFileName)
{
    const QString text = QStringLiteral("A project named \"%1\" already exists. Do you want to replace it?")
                             .arg(projectNameOf(projectFileName));
    return messageService().ask(text, MsgButtons::YesNo) == MsgAnswer::Yes;
}

// ---- saving ----------------------------------------------------------------------------

CommandOutcome ProjectCommands::saveProjectFiles(const QString &projectFileName, const QString &savedNote,
                                                 bool underNewName)
{
    if (projectFileName.isEmpty()) {
        messageService().info(QStringLiteral("The project could not be saved: it has no name yet. Use Save As."));
        return CommandOutcome::Failed;
    }
    ProjectContent content;
    content.texts = m_host.textRecords();
    content.barcodes = m_host.barcodeRecords();
    content.images = m_host.imageRecords();
    content.shapes = m_host.shapeRecords();
    content.lines = m_host.lineRecords();

    SheetSettingsRecord settings;
    const CanvasState canvas = m_host.canvasState();
    settings.canvasHeight = canvas.height;
    settings.canvasWidth = canvas.width;
    settings.canvasTop = canvas.top;
    settings.canvasLeft = canvas.left;
    settings.grid = canvas.grid;
    settings.radio = canvas.radio;
    settings.filas = m_host.layoutEditText(SettingsEdit::RowCount);
    settings.columnas = m_host.layoutEditText(SettingsEdit::ColumnCount);
    settings.alto = m_host.layoutEditText(SettingsEdit::LabelHeight);
    settings.ancho = m_host.layoutEditText(SettingsEdit::LabelWidth);
    settings.superior = m_host.layoutEditText(SettingsEdit::TopMargin);
    settings.izquierdo = m_host.layoutEditText(SettingsEdit::LeftMargin);
    settings.horizontal = m_host.layoutEditText(SettingsEdit::HorizontalGap);
    settings.vertical = m_host.layoutEditText(SettingsEdit::VerticalGap);
    settings.topMargin = m_host.geometryText(SettingsGeometry::TopMargin);
    settings.horizontalGap = m_host.geometryText(SettingsGeometry::HorizontalGap);
    settings.verticalGap = m_host.geometryText(SettingsGeometry::VerticalGap);
    settings.leftMargin = m_host.geometryText(SettingsGeometry::LeftMargin);
    settings.columnCount = m_host.geometryText(SettingsGeometry::ColumnCount);
    settings.rowCount = m_host.geometryText(SettingsGeometry::RowCount);
    settings.labelWidth = m_host.geometryText(SettingsGeometry::LabelWidth);
    settings.labelHeight = m_host.geometryText(SettingsGeometry::LabelHeight);
    content.settings = {settings};

    // The field list: the barcodes' data fields first, then the text objects'.
    for (const auto &b : content.barcodes)
        content.fieldList.append(b.calcSheetField);
    for (const auto &t : content.texts)
        content.fieldList.append(t.calcSheetField);

    const QString base = m_session.baseFolder.isEmpty() ? defaultBaseFolder() : m_session.baseFolder;
    QString settingsFolder = m_session.settingsFolder.isEmpty() ? base + QStringLiteral("project/")
                                                                : m_session.settingsFolder;
    if (!settingsFolder.endsWith(QLatin1Char('/')))
        settingsFolder += QLatin1Char('/');
    const ProjectFileSet set(settingsFolder + projectFileName, base, projectFileName);
    const QString document = dataDocumentPath(projectNameOf(projectFileName));
    // A project is never given a name that its data document cannot have. A project on
    // disk under this name has it already: its Save keeps the edits whatever becomes of
    // the document, and says what was not written.
    const bool documentNameDecides = underNewName || !set.anyExists();
    ProjectFileError error;
    if (!set.namesFit(&error) || (documentNameDecides && !ProjectFileSet::nameFits(document, &error))) {
        messageService().info(error.saveMessage());
        return CommandOutcome::Failed;
    }
    // What the closing message says besides (or instead of) the confirmation.
    QStringList faults;
    if (!set.write(content, &error, documentNameDecides ? QStringList{document} : QStringList{})) {
        if (!error.filesChanged()) {
            messageService().info(error.saveMessage());
            return CommandOutcome::Failed;
        }
        // The new files are on disk (a step after that failed): the project is saved,
        // and the message says what is left to do.
        faults << error.saveMessage();
    }

    setProjectName(projectFileName);
    m_host.clearFieldList();
    m_host.setFieldList(content.fieldList);
    m_host.setDataGridHeader(content.fieldList);

    // Under the project folder's lock: the leftovers of a stopped creation are then no
    // file that another copy of the program is writing now. Without the lock (another
    // copy keeps it) they wait for a later save. The lock covers the file work only:
    // whatever the user is shown comes after it, so that no other copy waits on a message.
    QString why;
    bool created = false;
    bool createdNew = false;
    ProjectFileError documentName;
    {
        SwitchLock lock;
        if (lock.acquire(set.projectFolder(), nullptr))
            removeDataDocumentLeftovers(m_session.projectName);
        // The name was not asked before the files were written: it is now, so that the
        // message gives the file system's own account.
        if (documentNameDecides || ProjectFileSet::nameTaken(document, &documentName))
            created = m_host.createDataDocument(base, m_session.projectName, content.fieldList, &why, &createdNew);
        else
            why = documentName.nameProblem()
                  + QStringLiteral(". Save the project under another name (Save As) to give it a data document.");
    }
    if (created && createdNew)
        m_host.showNewDataDocument(base, m_session.projectName);
    if (!created) {
        // An empty reason: the data document has shown its own message.
        if (!why.isEmpty())
            faults << QStringLiteral("The project files were saved, but the data document could not be created: %1")
                          .arg(why);
        if (!faults.isEmpty())
            messageService().info(faults.join(u'\n'));
        return CommandOutcome::Failed;
    }
    if (faults.isEmpty())
        faults << kSavedMessage;
    if (!savedNote.isEmpty())
        faults << savedNote;
    messageService().info(faults.join(u'\n'));
    return CommandOutcome::Completed;
}

// ---- opening ---------------------------------------------------------------------------

PictureRead ProjectCommands::readRecordPicture(const QString &picturePath)
{
    if (picturePath.isEmpty())
        return {};
    if (!QDir::isAbsolutePath(picturePath) && !picturePath.contains(QLatin1String(":\\")))
        return {};
    return readPicture(picturePath); // no image when the file is missing, not a picture or too large
}

QImage ProjectCommands::loadRecordPicture(const QString &picturePath)
{
    return readRecordPicture(picturePath).image;
}

// The text a label side's edit is given on Open. A side longer than the layout takes, or a
// text that is no number ("1 000", "6,3,5"), was never in force: earlier versions left such
// a typed text in the edit and saved it beside the size the label really had (the
// geometry's, in tenths of a millimetre). The edit is given that size instead, so that it,
// the label and the next save agree.
static QString labelSideEditText(const QString &stored, const QString &inForceTenths)
{
    const auto mm = numfmt::parseFileNumber(stored);
    if (mm && *mm <= maxLabelSideMillimetres)
        return stored;
    const auto tenths = numfmt::parseFileNumber(inForceTenths);
    if (!tenths || !(*tenths / 10 >= minLabelSideMillimetres && *tenths / 10 <= maxLabelSideMillimetres))
        return stored;
    return numfmt::formatNumber(*tenths / 10);
}

void ProjectCommands::applySettingsRecord(const SheetSettingsRecord &r)
{
    m_host.setCanvasHeight(r.canvasHeight);
    m_host.setCanvasWidth(r.canvasWidth);
    m_host.setCanvasTop(r.canvasTop);
    m_host.setCanvasLeft(r.canvasLeft);
    m_host.setCanvasGrid(r.grid);
    m_host.setCanvasCorners(r.radio);
    // Rows and columns first, so that the height and width reactions use the stored counts.
    m_host.setLayoutEditText(SettingsEdit::RowCount, r.filas);
    m_host.setLayoutEditText(SettingsEdit::ColumnCount, r.columnas);
    m_host.setLayoutEditText(SettingsEdit::LabelHeight, labelSideEditText(r.alto, r.labelHeight));
    m_host.setLayoutEditText(SettingsEdit::LabelWidth, labelSideEditText(r.ancho, r.labelWidth));
    m_host.setLayoutEditText(SettingsEdit::TopMargin, r.superior);
    m_host.setLayoutEditText(SettingsEdit::LeftMargin, r.izquierdo);
    m_host.setLayoutEditText(SettingsEdit::HorizontalGap, r.horizontal);
    m_host.setLayoutEditText(SettingsEdit::VerticalGap, r.vertical);
    // The stored geometry overwrites what the reactions derived (an empty field was not
    // stored and leaves the derived value).
    const std::pair<SettingsGeometry, const QString *> geometry[] = {
        {SettingsGeometry::TopMargin, &r.topMargin},     {SettingsGeometry::HorizontalGap, &r.horizontalGap},
        {SettingsGeometry::VerticalGap, &r.verticalGap}, {SettingsGeometry::LeftMargin, &r.leftMargin},
        {SettingsGeometry::ColumnCount, &r.columnCount}, {SettingsGeometry::RowCount, &r.rowCount},
        {SettingsGeometry::LabelWidth, &r.labelWidth},   {SettingsGeometry::LabelHeight, &r.labelHeight},
    };
    for (const auto &[field, text] : geometry)
        if (!text->trimmed().isEmpty())
            m_host.setGeometryText(field, *text);

    // An edit whose stored text is no number ("1 2", "2 10", as earlier versions saved what
    // was typed) took nothing from it, and would show that text, or come back to a number of
    // the project open before, once left. It shows the opened sheet's own figure instead,
    // so that the fields, the print and the next save agree.
    const std::pair<SettingsEdit, SettingsGeometry> shownFrom[] = {
        {SettingsEdit::RowCount, SettingsGeometry::RowCount},       {SettingsEdit::ColumnCount, SettingsGeometry::ColumnCount},
        {SettingsEdit::LabelHeight, SettingsGeometry::LabelHeight}, {SettingsEdit::LabelWidth, SettingsGeometry::LabelWidth},
        {SettingsEdit::TopMargin, SettingsGeometry::TopMargin},     {SettingsEdit::LeftMargin, SettingsGeometry::LeftMargin},
        {SettingsEdit::HorizontalGap, SettingsGeometry::HorizontalGap}, {SettingsEdit::VerticalGap, SettingsGeometry::VerticalGap},
    };
    for (const auto &[edit, field] : shownFrom) {
        if (numfmt::parseUserNumber(m_host.layoutEditText(edit)))
            continue;
        const auto figure = numfmt::parseFileNumber(m_host.geometryText(field));
        if (!figure)
            continue;
        // The label sides are kept in tenths of a millimetre, shown in millimetres.
        const bool side = edit == SettingsEdit::LabelHeight || edit == SettingsEdit::LabelWidth;
        m_host.showLayoutEditNumber(edit, numfmt::formatNumber(side ? *figure / 10 : *figure));
    }
}

CommandOutcome ProjectCommands::applyProjectContent(const ProjectContent &content)
{
    m_host.setProjectLoadedFlag(QStringLiteral("1"));
    m_session.baseFolder = defaultBaseFolder();

    auto failed = [](ProjectObjectKind, int index) {
        messageService().info(
            QStringLiteral("The project could not be opened completely: the object %1 could not be created.")
                .arg(index));
        return CommandOutcome::Failed;
    };
    for (const auto &r : content.texts) {
        m_host.selectObject(ProjectObjectKind::Text, r.index);
        m_host.setLastLoadedIndex(ProjectObjectKind::Text, QString::number(r.index));
        if (!m_host.createText(r))
            return failed(ProjectObjectKind::Text, r.index);
    }
    for (const auto &r : content.barcodes) {
        m_host.selectObject(ProjectObjectKind::Barcode, r.index);
        m_host.setLastLoadedIndex(ProjectObjectKind::Barcode, QString::number(r.index));
        if (!m_host.createBarcode(r))
            return failed(ProjectObjectKind::Barcode, r.index);
    }
    QStringList tooLarge; // said once each, after the objects
    QStringList overBudget; // said together, in one message after the pictures
    for (const auto &r : content.images) {
        m_host.setLastLoadedIndex(ProjectObjectKind::Picture, QString::number(r.index));
        const PictureRead picture = readRecordPicture(r.picturePath);
        if (picture.status == PictureRead::TooLarge && !tooLarge.contains(r.picturePath)) {
            tooLarge << r.picturePath;
            messageService().info(pictureTooLargeText(r.picturePath, picture.size)
                                  + QStringLiteral(" The picture object shows no picture."));
        }
        if (picture.status == PictureRead::OverBudget && !overBudget.contains(r.picturePath))
            overBudget << r.picturePath;
        if (!m_host.createImage(r, picture.image))
            return failed(ProjectObjectKind::Picture, r.index);
    }
    if (!overBudget.isEmpty())
        messageService().info(picturesOverBudgetText(overBudget)
                              + (overBudget.size() == 1 ? QStringLiteral(" The picture object shows no picture.")
                                                        : QStringLiteral(" Their picture objects show no picture.")));
    for (const auto &r : content.shapes) {
        m_host.setLastLoadedIndex(ProjectObjectKind::Shape, QString::number(r.index));
        if (!m_host.createShape(r))
            return failed(ProjectObjectKind::Shape, r.index);
    }
    for (const auto &r : content.lines) {
        m_host.setLastLoadedIndex(ProjectObjectKind::Line, QString::number(r.index));
        if (!m_host.createLine(r))
            return failed(ProjectObjectKind::Line, r.index);
    }
    m_host.setDesignSurfaceEnabled(true);
    m_host.setFieldList(content.fieldList);
    m_host.setDataGridHeader(content.fieldList);
    return CommandOutcome::Completed;
}

CommandOutcome ProjectCommands::openProjectFiles(const std::function<void()> &resetDesign)
{
    m_session.baseFolder = defaultBaseFolder();

    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.initialFolder = pathOfFolder(projectFolder());
    request.filter = QStringLiteral("project files (*.bar)|*.bar|All Archives (*.*)|*.*");
    const QString chosen = fileDialogService().run(request);
    if (chosen.isEmpty())
        return CommandOutcome::Cancelled;

    const QString fileName = QFileInfo(chosen).fileName();
    // The project's name is its file name before ".bar": any other file (the data
    // document, a picture picked under "All Archives") is no project.
    if (!isProjectFileName(fileName)) {
        messageService().info(QStringLiteral("The project could not be opened: \"%1\" is not a project file (*.bar). "
                                             "Nothing was changed.")
                                  .arg(QDir::toNativeSeparators(chosen)));
        return CommandOutcome::Failed;
    }
    const ProjectFileSet set(chosen, m_session.baseFolder, fileName);
    ProjectContent content;
    ProjectFileError error;
    const bool read = set.read(content, &error);
    // What a stopped creation of the project's data document, or a stopped try of its
    // name, left beside it goes now, whether or not a project of that name opens (a Save
    // As or New stopped before its files leaves none). Under the lock, so that no other
    // copy of the program is writing it; a copy that kept the lock from the open keeps it
    // from this too.
    if (error.kind != ProjectFileError::Kind::Busy && error.kind != ProjectFileError::Kind::LockRefused) {
        SwitchLock lock;
        if (lock.acquire(set.projectFolder(), nullptr))
            removeDataDocumentLeftovers(projectNameOf(fileName));
    }
    if (!read) {
        messageService().info(error.openMessage());
        return CommandOutcome::Failed;
    }
    // A settings file without a record keeps the layout on show: never in silence, and
    // never in place of the layout saved under that name. An empty file chosen outside
    // the project folder (earlier versions' Save As left one there) stands for the
    // project whose layout lies in the project folder.
    QString layoutNote;
    if (content.settings.empty()) {
        const ProjectFileSet saved = ProjectFileSet::inProjectFolder(m_session.baseFolder, fileName);
        ProjectContent savedContent;
        if (!isInProjectFolder(chosen, saved) && QFileInfo::exists(saved.settingsPath())) {
            if (!saved.read(savedContent, &error)) {
                messageService().info(error.openMessage());
                return CommandOutcome::Failed;
            }
        }
        if (!savedContent.settings.empty()) {
            content = std::move(savedContent);
            layoutNote = QStringLiteral("The file \"%1\" holds no label layout, so the project \"%2\" was opened "
                                        "from the project folder \"%3\", where its layout was saved.")
                             .arg(QDir::toNativeSeparators(chosen), projectNameOf(fileName),
                                  QDir::toNativeSeparators(QFileInfo(saved.settingsPath()).absolutePath()));
        } else {
            layoutNote = QStringLiteral("The file \"%1\" holds no label layout, so the label keeps the layout it had: "
                                        "check the sheet and the label size before you print or save.")
                             .arg(QDir::toNativeSeparators(chosen));
        }
    }
    // Everything was read and checked: only now does the design change.
    if (resetDesign)
        resetDesign();
    setProjectName(fileName);
    for (const auto &record : content.settings)
        applySettingsRecord(record);
    m_host.setDesignSurfaceEnabled(true);
    const CommandOutcome outcome = applyProjectContent(content);
    if (!layoutNote.isEmpty())
        messageService().info(layoutNote);
    return outcome;
}

// ---- new -------------------------------------------------------------------------------

QString ProjectCommands::askNewProjectName()
{
    ensureFoldersAnnouncing(kProjectFolderCreated, QStringLiteral("lintavo"));

    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.title = m_session.dialogTitle;
    request.initialFolder = pathOfFolder(projectFolder());
    request.filter = QStringLiteral("barcode files (*.bar)|*.bar|All Archives (*.*)|*.*");
    request.defaultSuffix = QStringLiteral("bar");
    const QString chosen = fileDialogService().run(request);
    if (chosen.isEmpty())
        return {};
    const QString fileName = QFileInfo(chosen).fileName();
    if (!isProjectFileName(fileName)) {
        messageService().info(notAProjectFileName(QStringLiteral("The new project could not be created"), chosen));
        return {};
    }
    const ProjectFileSet set = ProjectFileSet::inProjectFolder(defaultBaseFolder(), fileName);
    // A name the file system cannot hold would make files that never open: refused
    // before anything is written (the project's first save makes its data document).
    ProjectFileError error;
    if (!projectNamesFit(set, projectNameOf(fileName), &error)) {
        messageService().info(error.createMessage());
        return {};
    }
    if (set.anyExists() && !askReplace(fileName))
        return {};
    return chosen;
}

CommandOutcome ProjectCommands::createNewProjectFiles(const QString &chosen)
{
    // The project lies in the project folder whatever folder the dialog was left in.
    const QString fileName = QFileInfo(chosen).fileName();
    const ProjectFileSet set = ProjectFileSet::inProjectFolder(defaultBaseFolder(), fileName);
    ProjectFileError error;
    // The project's first save makes its data document: a name its folder refuses is
    // refused now.
    if (!set.createEmpty(&error, {dataDocumentPath(projectNameOf(fileName))})) {
        messageService().info(error.createMessage());
        // Files that hold the new project already (a later step failed) make it created.
        if (!error.filesChanged())
            return CommandOutcome::Failed;
    }
    m_session.baseFolder = defaultBaseFolder();
    if (!isInProjectFolder(chosen, set))
        messageService().info(
            keptInProjectFolder(QStringLiteral("The new project \"%1\" was created").arg(projectNameOf(fileName)),
                                chosen, set));
    return CommandOutcome::Completed;
}

void ProjectCommands::newCommand(CommandForm form)
{
    if (!defaultSheetGuard(ProjectCommand::New, form))
        return;
    bool cancelled = false;
    closeNotice(true, &cancelled);
    if (cancelled)
        return;
    // The name first: a New without one (cancelled, a name declined) leaves the project
    // open as it was, its design, field list, grid, tab and session.
    const QString chosen = askNewProjectName();
    if (chosen.isEmpty())
        return;
    // The files next: a New that cannot create them leaves the project open as well.
    if (createNewProjectFiles(chosen) == CommandOutcome::Failed)
        return;
    setPaneButtons(true, false, false, false, false, true);
    if (form == CommandForm::Ribbon)
        m_host.setZoomButtons(true, false, false);
    else
        m_host.showDesignPendingMarker();
    resetFieldList();
    resetDataGrid();
    releaseGrips();
    clearSelection();
    m_host.setDesignSurfaceEnabled(true);
    removeAllObjects();
    setProjectName(QFileInfo(chosen).fileName());
    if (form == CommandForm::Ribbon)
        m_host.applyStatesAfterNew();
}

void ProjectCommands::RibbonNewProject() { newCommand(CommandForm::Ribbon); }
void ProjectCommands::paneNewProject() { newCommand(CommandForm::Pane); }

// ---- open ------------------------------------------------------------------------------

void ProjectCommands::openCommand(CommandForm form)
{
    if (!defaultSheetGuard(ProjectCommand::Open, form))
        return;
    const bool hadText = m_host.textObjectCount() > 0;
    closeNotice(false, nullptr);
    const CommandOutcome outcome = openProjectFiles([&] {
        if (form == CommandForm::Pane) {
            m_host.showDesignPendingMarker();
        } else if (hadText) {
            resetFieldList();
            resetDataGrid();
            setPaneButtons(true, false, false, false, true, true);
            m_host.setZoomButtons(true, true, false);
        }
        removeAllObjects();
        resetFieldList();
        resetDataGrid();
        releaseGrips();
        clearSelection();
    });
    if (form == CommandForm::Ribbon && outcome == CommandOutcome::Completed) {
        m_host.applyStatesAfterOpen();
        m_host.setPaneButton(PaneButton::LoadSheet, true);
        m_host.setPaneButton(PaneButton::OpenDocument, true);
        m_host.setPaneButton(PaneButton::SaveAs, true);
    }
}

void ProjectCommands::RibbonOpenProject() { openCommand(CommandForm::Ribbon); }
void ProjectCommands::paneOpenProject() { openCommand(CommandForm::Pane); }

// ---- save ------------------------------------------------------------------------------

void ProjectCommands::saveCommand(CommandForm form)
{
    if (!defaultSheetGuard(ProjectCommand::Save, form))
        return;
    if (m_session.projectFileName.isEmpty()) {
        // A project without a name can only be saved under a new one.
        saveAsCommand(form);
        return;
    }
    m_session.baseFolder = defaultBaseFolder();
    m_session.settingsFolder = m_session.baseFolder + QStringLiteral("project/");
    ensureDocumentsFolders(messageService());
    if (saveProjectFiles(m_session.projectFileName, {}, false) != CommandOutcome::Completed)
        return;
    if (form == CommandForm::Pane) {
        setPaneButtons(true, true, true, false, true, true);
    } else {
        setPaneButtons(true, false, false, false, true, true);
        m_host.applyStatesAfterSave();
        m_host.showCalcPane();
    }
}

void ProjectCommands::RibbonSaveProject() { saveCommand(CommandForm::Ribbon); }
void ProjectCommands::paneSaveProject() { saveCommand(CommandForm::Pane); }

// ---- save as ---------------------------------------------------------------------------

void ProjectCommands::saveAsCommand(CommandForm form)
{
    if (!defaultSheetGuard(ProjectCommand::SaveAs, form))
        return;
    ensureFoldersAnnouncing(kBaseFolderCreated, QStringLiteral("Lintavo"));

    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.initialFolder = pathOfFolder(projectFolder());
    request.defaultSuffix = QStringLiteral("bar");
    if (form == CommandForm::Pane) {
        request.title = QStringLiteral("Create a project");
        request.filter = QStringLiteral("lintavo files(*.bar)|*.bar|Todos los Archivo (*.*)|*.*");
    } else {
        request.title = QStringLiteral("Create project");
        request.filter = QStringLiteral("barcode file (*.bar)|*.bar|All files (*.*)|*.*");
    }
    m_session.dialogTitle = request.title;
    // Until a name is chosen and accepted nothing changes: a cancelled or declined Save As
    // leaves the project as it was, its field list and its grid with the records loaded.
    const QString chosen = fileDialogService().run(request);
    if (chosen.isEmpty())
        return;
    const QString fileName = QFileInfo(chosen).fileName();
    if (!isProjectFileName(fileName)) {
        messageService().info(notAProjectFileName(QStringLiteral("The project could not be saved"), chosen));
        return;
    }
    // A project is its name: the set lies in the project folder whatever folder the
    // dialog was left in, and nothing is written anywhere else.
    const ProjectFileSet target = ProjectFileSet::inProjectFolder(defaultBaseFolder(), fileName);
    ProjectFileError error;
    if (!projectNamesFit(target, projectNameOf(fileName), &error)) {
        messageService().info(error.saveMessage());
        return;
    }
    // On a disk that does not tell case apart a name that differs from the open project's
    // in case only is that project itself: no second project can be made under it, and
    // the replacement asked about would be of the project by itself.
    const bool ownProject = fileName == m_session.projectFileName;
    if (!ownProject && !m_session.projectFileName.isEmpty() && target.isSameProjectAs(m_session.projectFileName)) {
        messageService().info(
            QStringLiteral("The project could not be saved as \"%1\": the project folder \"%2\" does not tell upper "
                           "and lower case apart, so that name is the open project \"%3\" itself. To save the project, "
                           "choose its own name \"%3\" or a name that differs in more than case. Nothing was changed.")
                .arg(projectNameOf(fileName), QDir::toNativeSeparators(target.projectFolder()),
                     m_session.projectName));
        return;
    }
    // The open project's own files (a New makes them empty) are no other project to protect.
    if (target.anyExists() && !ownProject && !askReplace(fileName))
        return;
    m_session.baseFolder = defaultBaseFolder();
    m_session.settingsFolder = m_session.baseFolder + QStringLiteral("project/");
    const QString note =
        isInProjectFolder(chosen, target)
            ? QString()
            : keptInProjectFolder(QStringLiteral("The project \"%1\" was saved").arg(projectNameOf(fileName)), chosen,
                                  target);
    if (saveProjectFiles(fileName, note) != CommandOutcome::Completed)
        return;
    if (form == CommandForm::Pane)
        setPaneButtons(true, true, true, false, true, true);
    else
        setPaneButtons(true, false, false, false, false, true);
    if (form == CommandForm::Ribbon)
        m_host.applyStatesAfterSaveAs();
}

void ProjectCommands::RibbonSaveProjectAs() { saveAsCommand(CommandForm::Ribbon); }
void ProjectCommands::paneSaveProjectAs() { saveAsCommand(CommandForm::Pane); }
