#pragma once
// The reading window with the recording desktop and a folder for the
// test's images, for the tests of the reading window.

#include "qt/ReadingWindow.h"

#include "CardGenerator.h"
#include "RecordingDesktop.h"
#include "qt/Cp932Text.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

// 2026: １等 455756, ２等 5037, ３等 73 44 84.
inline TPrizeTable Table2026()
{
    return {{{ToCp932Lossy(u"１等"), 6, {"455756"}, ""},
            {ToCp932Lossy(u"２等"), 4, {"5037"}, ""},
            {ToCp932Lossy(u"３等"), 2, {"73", "44", "84"}, ""}}};
}

struct TReadingFixture {
    explicit TReadingFixture(QString reader = QStringLiteral(TAVINKO_SCAN_PROGRAM))
        : Window(Desktop, std::move(reader), [] { return Table2026(); },
                 [this](const TCardNumber& number, const std::string& image) { Recorded.emplace_back(number.Digits, image); },
                 nullptr)
    {
    }

    QString Card(const QString& name, const std::string& number, bool marked = false)
    {
        const QString path = Folder.filePath(name);
        ScanImage(CardOf(number, TCardFace::NimbusSansBold, marked), {200, 0}, 4).Image.save(path);
        return path;
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(Folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    QString Text(int row, int column) const { return Window.Cards->item(row, column)->text(); }
    QStringList Files(int count, int nameLength)
    {
        QStringList files;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("%1.png").arg(i, nameLength - 4, 10, QLatin1Char('0'));
            files << Write(name, "not an image");
        }
        return files;
    }

    QTemporaryDir Folder;
    TRecordingDesktop Desktop;
    std::vector<std::pair<std::string, std::string>> Recorded;
    TReadingWindow Window;
};

// A reader program of the test's own, a shell script: what a broken or
// rogue reader does, which the real one never does on purpose.
inline QString RogueReader(const QTemporaryDir& folder, const QByteArray& script)
{
    const QString path = folder.filePath(QStringLiteral("rogue-reader"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n" + script);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

