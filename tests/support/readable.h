#pragma once
// Test failures print texts as they read: Qt prints every character beyond
// ASCII of a compared text as "\uXXXX" and a list of texts not at all. These
// overloads (found for QString and QStringList wherever QCOMPARE compares
// lists of them) print the texts in UTF-8, in quotes.
#include <QString>
#include <QStringList>

char *toString(const QString &text);
char *toString(const QStringList &texts);
