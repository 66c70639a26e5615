/*
 * A test fixture that sets up the cleaner's surroundings. Each instance creates a temporary
 * installation folder holding Trayline.exe, a fake registry and a scripted prompter, and records
 * pauses and view calls instead of waiting or drawing. environment() wires these into an
 * Oldsweep::Environment with a fixed clock, so timestamps in the error log are predictable.
 * Helpers write setup logs with a chosen modification time and add uninstall entries under
 * CleanerRules::kUninstallKey.
 */
#pragma once

// A temporary installation folder of the main designer, an uninstall registry in memory,
// a scripted user and a window that records what it was told.

#include "CleanerRules.h"
#include "FakeRegistry.h"
#include "Oldsweep.h"
#include "SuiteFakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <utime.h>

struct RecordingView : Oldsweep::View
{
    QStringList steps;
    QList<qint32> progress;
    QStringList logLines;
    int windowShown = 0;
    // Lets a test act in the middle of the run whenever a given step text is shown.
    std::function<void(const QString &step)> onStep;

    void showWindow(const QString &, const QString &) override { ++windowShown; }
    void showStep(const QString &text) override
    {
        steps << text;
        if (onStep)
            onStep(text);
    }
    void drawProgress(qint32 value) override { progress << value; }
    void showLogSearch(const QString &) override {}
    void showLogLine(const QString &line) override { logLines << line; }
    void clearLogSearch() override {}
};

struct CleanerFixture
{
    QTemporaryDir root;
    QString folder; // the installation folder
    FakeRegistry registry;
    ScriptedPrompter prompter;
    RecordingView view;
    QList<int> pauses;

    CleanerFixture()
    {
        // The folder name contains a blank, so every path the run builds contains one too.
        folder = root.filePath("Tray line");
        QDir().mkpath(folder);
        write(folder + "/Trayline.exe", "main program");
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // On failure QVERIFY2 reports the path and returns from write, leaving the file unwritten.
        QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
        f.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A setup log with a title line, modified secondsAgo seconds ago.
    static void writeLog(const QString &path, const QByteArray &title, int secondsAgo)
    {
        write(path, "[Setup]\r\nCONFIG: Title: \"" + title + "\"\r\nFILE: \"/x\"\r\n");
        age(path, secondsAgo);
    }
    static void age(const QString &path, int secondsAgo)
    {
        // Both the access time and the modification time are set secondsAgo seconds back, so tests
        // can order logs by age.
        const time_t t = time(nullptr) - secondsAgo;
        utimbuf times{t, t};
        utime(QFile::encodeName(path).constData(), &times);
    }

    static QString key(const QString &name) { return CleanerRules::kUninstallKey + "\\" + name; }
    void addEntry(const QString &name, const QString &displayName, const QString &uninstall)
    {
        registry.setValue(key(name), "DisplayName", RegistryValue::fromString(displayName));
        registry.setValue(key(name), "UninstallString", RegistryValue::fromString(uninstall));
    }
    // An entry of the product whose command names log.
    void addProductEntry(const QString &name, const QString &log)
    {
        // The log path is in quotes, the form CleanerRules::logPathOfCommand extracts.
        addEntry(name, "Trayline", "/w/St6unst.exe -n \"" + log + "\"");
    }
    bool hasEntry(const QString &name) const { return registry.keyExists(key(name)); }
    QStringList entries() const { return registry.subKeys(CleanerRules::kUninstallKey); }

    Oldsweep::Environment environment(const QString &commandLine)
    {
        // The pause function only records the milliseconds and never waits.
        return {InstallFolder(folder),
                registry,
                prompter,
                commandLine,
                [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); },
                [this](int ms) { pauses << ms; }};
    }
};
