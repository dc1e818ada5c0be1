#pragma once
// The test binary doubles as a small driver of the project commands, so that tests (and
// anyone measuring from outside) can run two copies of the program on one project at once:
//
//   lintavo_tests --project-driver save <word> <start> [pause] [hold]
//   lintavo_tests --project-driver open <word> <start> [pause] [hold]
//
// with HOME naming the home folder the copies share. `save` saves the design that `word`
// (one capital letter) stands for as "two.bar" through the Save command; `open` opens
// "two.bar" through the Open command. Both wait until <start> (milliseconds since the
// epoch) so that the two copies meet, and `pause` (milliseconds) holds every switch of the
// project's files before each rename. With `hold` (milliseconds) no office suite is
// installed, and each message the command shows stays up that long, as a user leaves it,
// or until a file "release-messages" appears in the home folder; while one is up the file
// "message-up" is there. The driver prints one line per message the command
// showed ("message: …"), and after an open the word each of the project's seven files
// came from ("opened ABCDEFG": texts, barcodes, pictures, shapes, lines, field list,
// settings; '?' for a file it cannot tell, '-' when nothing was opened).
#include <QString>

int runProjectDriver(int argc, char **argv);
bool isProjectDriverCall(int argc, char **argv);

// What the driver's `open` prints for the design of each word, to compare in tests.
QString openedWordsOf(QChar word);
