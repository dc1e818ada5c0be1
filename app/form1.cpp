/*
 * Sets the window's object name and title; startUp only ensures the documents folders exist,
 * passing the message service.
 */
#include "app/form1.h"

#include "platform/documentsfolders.h"
#include "platform/messageservice.h"

Form1::Form1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lintavo Open"));
}

void Form1::startUp()
{
    ensureDocumentsFolders(messageService());
}
