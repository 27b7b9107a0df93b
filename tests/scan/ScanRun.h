/*
 * Runs the scan command inside the test's process and hands back its exit status and both output
 * streams as strings. The fixture gives each test a temporary folder of its own, writes input
 * files there and returns their paths. A test passes these to RunScan, which lets RunScanCommand
 * write to two open files and reads them back through Contents.
 */
#pragma once
// tavinko-scan run in the test's process on files of a temporary folder.

#include "CardGenerator.h"
#include "scan/cli/ScanCommand.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct TRun {
    int Status = -1;
    std::string Out, Err;
};

// Takes the file over: it is closed here, so the caller must not use or close it afterwards.
inline std::string Contents(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

// A default argument is evaluated at each call, so no two runs share an output file.
inline TRun RunScan(const QStringList& arguments, std::FILE* out = std::tmpfile())
{
    std::FILE* err = std::tmpfile();
    TRun run;
    std::vector<std::filesystem::path> hostArguments;
    for (const QString& argument : arguments)
        hostArguments.emplace_back(QFile::encodeName(argument).toStdString());
    run.Status = RunScanCommand(hostArguments, out, err);
    run.Out = Contents(out);
    run.Err = Contents(err);
    return run;
}

class ScanCommandTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(Folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QString Scan(const QString& name, const std::string& number, bool withMark = false)
    {
        const QString path = Folder.filePath(name);
        EXPECT_TRUE(ScanImage(CardOf(number, TCardFace::FreeSansBold, withMark), {200, 0}, 9).Image.save(path));
        return path;
    }

    QTemporaryDir Folder;
};

