#pragma once
// Gives each test a fresh, empty home folder so that nothing a test writes reaches the
// real user's documents, and records the messages the program shows.
#include "platform/messageservice.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TempHomeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("HOME", oldHome); }

    QString homePath() const { return home.path(); }

    QTemporaryDir home;
    QByteArray oldHome;
    ScopedRecordingMessages messages;
};
