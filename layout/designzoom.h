#pragma once
// The design zoom of the layout pane's "2x" and "x" buttons: enlarges the canvas, and the
// objects that the last project open re-created, by one factor, and shrinks them back.
// It changes the canvas and the objects themselves, not a view of them.
//
// Its state is text, as the pane keeps it: the factor (with a decimal POINT, the one
// number of the program written so), the flag the project loader raises, and per kind the
// index of the last object the loader re-created.
#include <QString>
#include <array>

class MainLabel;
class LayoutCanvas;
enum class ObjectKind;

class DesignZoom
{
public:
    // "0" at start; the hidden factor picker writes "0.75", "1", "1.5" or "2".
    QString designZoomFactor = QStringLiteral("0");
    // "1" once a project's objects have been re-created; never cleared.
    QString projectLoadedFlag = QStringLiteral("0");
    // The project loader writes the index of every object it re-creates, per kind.
    QString &lastLoadedIndex(ObjectKind kind);
    const QString &lastLoadedIndex(ObjectKind kind) const;

    void setMainLabel(MainLabel *label) { m_label = label; }
    void setCanvas(LayoutCanvas *canvas) { m_canvas = canvas; }

    // The number the factor text begins with (blanks ignored, a period as decimal mark,
    // 0 when it begins with none): "1.5" is 1.5, "1,5" is 1.
    static double readFactor(const QString &text);

    // The clicks of "2x" and "x". Each does its job only while it is enabled and the factor
    // reads as a finite number above 0; otherwise nothing changes (no zero-sized canvas, no
    // division by zero) and false is returned.
    bool zoomIn();
    bool zoomOut();
    bool zoomInEnabled() const { return m_inEnabled; }
    bool zoomOutEnabled() const { return m_outEnabled; }

    // Multiply or divide the loaded objects' positions and sizes (and barcodes' narrow bar)
    // by f; indices 1 to each kind's lastLoadedIndex, missing ones passed over.
    void multiplyLoadedObjects(double f);
    void divideLoadedObjects(double f);

private:
    bool zoom(bool in);
    void scaleObjects(double f, bool multiply);

    MainLabel *m_label = nullptr;
    LayoutCanvas *m_canvas = nullptr;
    std::array<QString, 5> m_lastLoaded{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                        QStringLiteral("0"), QStringLiteral("0")};
    bool m_inEnabled = true;
    bool m_outEnabled = true;
};
