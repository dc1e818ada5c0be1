#pragma once
// The property grid ("PropertyGrid1"): categories of typed rows on a QTreeWidget.
//
// Rows: plain (text or number, type 0, also every choice row), Boolean (2), colour (3,
// 0x00BBGGRR), font (4) and picture (7). A row shows its value in the grid's own text form
// (numbers with a decimal comma). When the user commits an edit whose text differs from what
// the row shows, the grid raises rowValueChanged and then rowEdited, always in this order;
// committing the text the row already shows raises nothing. Values set from code raise
// nothing either; a handler of rowValueChanged that puts the row back (a refused value)
// ends the edit, and rowEdited is then not raised.
//
// Colour, font and picture rows are edited through dialogs behind PropertyGridDialogs, which
// tests replace: by default Qt's colour and file dialogs and our FontDialog, which chooses
// the font row's colour too.
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeWidget>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

class PropertyGrid;
class PropertyGridCategory;

enum PropertyRowKind : int {
    PropertyRowPlain = 0,
    PropertyRowBoolean = 2,
    PropertyRowColour = 3,
    PropertyRowFont = 4,
    PropertyRowPicture = 7,
};

// Dialogs the grid opens for colour, font and picture rows.
class PropertyGridDialogs
{
public:
    virtual ~PropertyGridDialogs() = default;
    virtual std::optional<quint32> chooseColour(QWidget *parent, quint32 currentBgr) = 0;
    // The font chosen and, where the dialog offers one, its colour.
    struct FontChoice {
        QFont font;
        std::optional<quint32> colourBgr;
    };
    virtual std::optional<FontChoice> chooseFont(QWidget *parent, const QFont &current, std::optional<quint32> colourBgr) = 0;
    // The full path of a picture file, or nothing when the user cancels.
    virtual std::optional<QString> choosePictureFile(QWidget *parent, const QString &currentPath) = 0;
};

// The dialogs in force: Qt's own unless a test installed others (not owned; nullptr restores).
PropertyGridDialogs &propertyGridDialogs();
void setPropertyGridDialogs(PropertyGridDialogs *dialogs);

class PropertyGridRow
{
public:
    QString title() const { return m_title; }
    int itemType() const { return m_type; }

    // The row's identifier; a row given none has -1 and matches nothing.
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    bool hasId() const { return m_id >= 0; }

    // The value as given, or as the user last committed it (plain and choice rows then hold
    // the text, Boolean rows a bool, colour rows a quint32, font rows a QFont).
    QVariant value() const { return m_value; }
    // Sets the value from code: the row shows it and nothing is raised.
    void setValue(const QVariant &value);
    // What the row shows.
    QString text() const { return m_text; }

    // Choice rows: style 5 offers the choices for picking; with the choice option on, only
    // the choices can be picked, otherwise text can be typed too.
    void setChoiceStyle(int style) { m_choiceStyle = style; }
    int choiceStyle() const { return m_choiceStyle; }
    void addChoice(const QString &text) { m_choices.append(text); }
    QStringList choices() const { return m_choices; }
    void setChoiceOption(bool on) { m_choiceOption = on; }
    bool choiceOption() const { return m_choiceOption; }
    bool isChoiceRow() const { return m_choiceStyle == 5 && !m_choices.isEmpty(); }

    // Font rows: the parts of the font the user last chose, and the colour (none until one
    // is given or chosen).
    std::optional<quint32> color() const { return m_color; }
    void setColor(quint32 bgr);
    QString fontName() const { return m_fontName; }
    double fontSize() const { return m_fontSize; }
    bool fontBold() const { return m_fontBold; }
    bool fontItalic() const { return m_fontItalic; }
    bool fontUnderline() const { return m_fontUnderline; }
    bool fontStrikethrough() const { return m_fontStrikethrough; }
    void setFontSize(double points);
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontUnderline(bool on);
    void setFontStrikethrough(bool on);
    // The font the row stands for, built from its parts.
    QFont font() const;

    // Picture rows: the path of the file the user chose (empty until one is chosen).
    QString filePath() const { return m_filePath; }
    // Sets the path from code (nothing is raised).
    void setFilePath(const QString &path)
    {
        m_filePath = path;
        refreshText();
    }

    QTreeWidgetItem *treeItem() const { return m_item; }
    PropertyGridCategory *category() const { return m_category; }

private:
    friend class PropertyGrid;
    friend class PropertyGridCategory;
    PropertyGridRow(PropertyGridCategory *category, int type, const QString &title);
    void setFontParts(const QFont &font);
    void refreshText();
    QString describe() const;

    PropertyGridCategory *m_category;
    QTreeWidgetItem *m_item = nullptr;
    int m_type;
    QString m_title;
    int m_id = -1;
    QVariant m_value;
    QString m_text;
    int m_choiceStyle = 0;
    QStringList m_choices;
    bool m_choiceOption = false;
    std::optional<quint32> m_color;
    QString m_fontName;
    double m_fontSize = 0;
    bool m_fontBold = false;
    bool m_fontItalic = false;
    bool m_fontUnderline = false;
    bool m_fontStrikethrough = false;
    QString m_filePath;
};

class PropertyGridCategory
{
public:
    QString title() const { return m_title; }
    void setExpanded(bool on);
    bool isExpanded() const;
    // Appends a row showing `value`; see PropertyRowKind for the types.
    PropertyGridRow *addItem(int itemType, const QString &title, const QVariant &value);
    const std::vector<std::unique_ptr<PropertyGridRow>> &rows() const { return m_rows; }
    QTreeWidgetItem *treeItem() const { return m_item; }

private:
    friend class PropertyGrid;
    PropertyGridCategory(PropertyGrid *grid, const QString &title);
    PropertyGrid *m_grid;
    QString m_title;
    QTreeWidgetItem *m_item = nullptr;
    std::vector<std::unique_ptr<PropertyGridRow>> m_rows;
};

class PropertyGrid : public QTreeWidget
{
    Q_OBJECT
public:
    explicit PropertyGrid(QWidget *parent = nullptr);
    ~PropertyGrid() override;

    void clearCategories();
    PropertyGridCategory *addCategory(const QString &title);
    // The first row of that title in any category, or nullptr.
    PropertyGridRow *findItem(const QString &title) const;
    const std::vector<std::unique_ptr<PropertyGridCategory>> &categories() const { return m_categories; }
    int rowCount() const;
    // The width at which every title and value of the rows now in the grid shows whole: the
    // title column, the widest value with its swatch, the frame and a vertical scroll bar.
    int widthToShowRows() const;

    void setBuildOption(bool on) { m_buildOption = on; }
    bool buildOption() const { return m_buildOption; }
    void setLoadOption(bool on) { m_loadOption = on; }
    bool loadOption() const { return m_loadOption; }

    // Palette colours (0x00BBGGRR): the grid's background, the category bands, the
    // selection and category text.
    void setBackgroundColor(quint32 bgr);
    void setAccentColor1(quint32 bgr);
    void setAccentColor2(quint32 bgr);
    quint32 backgroundColor() const { return m_background; }
    quint32 accentColor1() const { return m_accent1; }
    quint32 accentColor2() const { return m_accent2; }
    // What the category titles and a selected row are written in: the second accent, or
    // black or white where that accent does not stand out on the first.
    QColor bandTextColour() const;

    // What the user's edits do; the editors call these, and tests may call them directly.
    // Each returns true when the row changed and the two notifications were raised.
    bool commitText(PropertyGridRow *row, const QString &text);
    bool commitBoolean(PropertyGridRow *row, bool on);
    bool commitColour(PropertyGridRow *row, quint32 bgr);
    bool commitFont(PropertyGridRow *row, const QFont &font, std::optional<quint32> colourBgr);
    bool commitPicture(PropertyGridRow *row, const QString &path);
    // Opens the row's dialog (colour, font, picture) and commits what the user chose.
    void editWithDialog(PropertyGridRow *row);

    // An inline edit reaches the grid once its editor has closed, so that a message shown by
    // a handler never runs inside the view's own commit. This commits, now, what an open
    // editor holds and any edit still on its way: the panel calls it before it is built for
    // another object, so that an edit left by clicking elsewhere lands in the object it was
    // made for instead of being lost.
    void finishEditing();
    // Used by the grid's inline editors.
    void editorOpened(QWidget *editor, const QModelIndex &index);
    void queueCommit(PropertyGridRow *row, const QString &text);

    // The row behind a tree item (nullptr for a category band or a foreign item).
    PropertyGridRow *rowOf(const QTreeWidgetItem *item) const;
    // Grows with every clearing, so that late edits of rows that are gone are dropped.
    quint64 generation() const { return m_generation; }

signals:
    void rowValueChanged(PropertyGridRow *row);
    void rowEdited(PropertyGridRow *row);

private:
    friend class PropertyGridCategory;
    void raiseChanged(PropertyGridRow *row);
    void applyColours();
    void onItemActivated(QTreeWidgetItem *item, int column);
    static bool isDialogRow(const PropertyGridRow *row);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:

    std::vector<std::unique_ptr<PropertyGridCategory>> m_categories;
    bool m_buildOption = false;
    bool m_loadOption = false;
    quint32 m_background = 0xFFFFFF;
    quint32 m_accent1 = 0xE0E0E0;
    quint32 m_accent2 = 0x000000;
    quint64 m_generation = 0;
    bool m_inCommit = false;
    bool m_dialogOpenedByDoubleClick = false;
    struct PendingCommit {
        PropertyGridRow *row;
        QString text;
        quint64 generation;
    };
    void runPendingCommits();
    std::vector<PendingCommit> m_pendingCommits;
    QPointer<QWidget> m_openEditor;
    QPersistentModelIndex m_openEditorIndex;
};
