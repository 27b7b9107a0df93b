#pragma once
// tavinko-scan: the numbers of the cards in image files, one line a card.
//   tavinko-scan [--json] [--table FILE] [--crops FOLDER] [--jobs N] IMAGE...
// Exit status: 0 every card read, 1 some need a look (or an image has no
// card), 2 an error (a file that is no image, a table that cannot be read).

#include <QStringList>

#include <cstdio>

int RunScanCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);
