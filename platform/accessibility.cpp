/*
 * Fills in missing accessible descriptions and names of each named descendant of root from its
 * objectName, skipping widgets named with Qt's qt_ prefix; values already set are kept.
 */
#include "platform/accessibility.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

void tagAccessibility(QWidget *root)
{
    if (!root)
        return;
    const auto children = root->findChildren<QWidget *>();
    for (QWidget *w : children) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        if (w->accessibleDescription().isEmpty())
            w->setAccessibleDescription(name);
        // Buttons, labels and group boxes carry visible text of their own, so only other widgets
        // take objectName as their name.
        const bool hasText = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w) || qobject_cast<QGroupBox *>(w);
        if (!hasText && w->accessibleName().isEmpty())
            w->setAccessibleName(name);
    }
}
