#pragma once
// The test binary doubles as a small driver of the project commands, so that tests (and
// anyone measuring from outside) can run two copies of the program on one project at once:
//
//   lintavo_tests --project-driver save <word> <start> [pause] [hold] [name]
//   lintavo_tests --project-driver open <word> <start> [pause] [hold] [name]
//   lintavo_tests --project-driver saveas <word> <start> [pause] [hold] [name]
//   lintavo_tests --project-driver new <word> <start> [pause] [hold] [name]
//   lintavo_tests --project-driver lock <count> <start>
//
// with HOME naming the home folder the copies share. `save` saves the design that `word`
// (one capital letter) stands for as "two.bar" (or `name`, a project file's name) through
// the Save command; `open` opens it through the Open command; `saveas` saves the design
// through Save As, the name typed in its dialog; `new` makes a new project of that name
// through New (a project of that name is replaced); both then print the name of the project
// left open ("project <name>", '-' for none). All wait until <start> (milliseconds since the
// epoch) so that the two copies meet, and `pause` (milliseconds) holds every switch of the
// project's files before each rename. With `hold` (milliseconds) no office suite is
// installed, and each message the command shows stays up that long, as a user leaves it,
// or until a file "release-messages" appears in the home folder; while one is up the file
// "message-up" is there. The driver prints one line per message the command
// showed ("message: …"), and after an open the word each of the project's seven files
// came from ("opened ABCDEFG": texts, barcodes, pictures, shapes, lines, field list,
// settings; '?' for a file it cannot tell, '-' when nothing was opened). `lock` takes the
// project folder's lock <count> times, as saves do, and prints how many times another copy
// held it at the same moment ("holds N, overlapped K, busy B"): two copies run by two
// users show whether a lock file of the other user keeps them apart.
#include <QString>

int runProjectDriver(int argc, char **argv);
bool isProjectDriverCall(int argc, char **argv);

// What the driver's `open` prints for the design of each word, to compare in tests.
QString openedWordsOf(QChar word);
