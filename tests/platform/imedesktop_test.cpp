// Reading the desktop frameworks' lists of input methods.
#include "platform/ime/imedesktop.h"
#include "support/testsupport.h"

#include <QTest>

// Runs two text parsers on fixed samples, an engine list as ibus prints it and an fcitx5 profile,
// so no input method framework has to be running. Both return bare engine names in order of first
// appearance, each once, and an empty list for empty text.
class TestImeDesktop : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void ibusList() {
    const QString grouped = QStringLiteral("language: Chinese\n"
                                           "  libpinyin - Intelligent Pinyin\n"
                                           "  table:wubi-jidian86 - WubiJiDian86\n"
                                           "language: English\n"
                                           "  xkb:us::eng - English (US)\n");
    // Language headings are dropped and the text after " - " is cut off. Colons belong to the
    // name, so xkb:us::eng stays whole.
    QCOMPARE(ime::parseIbusEngines(grouped),
             (QStringList{QStringLiteral("libpinyin"), QStringLiteral("table:wubi-jidian86"),
                          QStringLiteral("xkb:us::eng")}));
    // Bare names without headings are read too: of these four lines the blank one and the second
    // rime drop out.
    QCOMPARE(ime::parseIbusEngines(QStringLiteral("rime\nlibpinyin\n\nrime\n")),
             (QStringList{QStringLiteral("rime"), QStringLiteral("libpinyin")}));
    QCOMPARE(ime::parseIbusEngines(QString()), QStringList());
  }

  void fcitx5Profile() {
    const QString profile =
        QStringLiteral("[Groups/0]\n"
                       "# Group Name\nName=Default\n"
                       "Default Layout=us\nDefaultIM=pinyin\n\n"
                       "[Groups/0/Items/0]\n# Name\nName=keyboard-us\nLayout=\n\n"
                       "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n"
                       "[Groups/1]\nName=Other\n"
                       "[Groups/1/Items/0]\nName=pinyin\n"
                       "[Groups/1/Items/1]\nName=wbx\n\n"
                       "[GroupOrder]\n0=Default\n");
    // Group names such as Default are not engines; only Name in an Items section counts. The
    // second group adds just wbx, as pinyin is already listed.
    QCOMPARE(ime::parseFcitx5Profile(profile),
             (QStringList{QStringLiteral("keyboard-us"), QStringLiteral("pinyin"),
                          QStringLiteral("wbx")}));
    QCOMPARE(ime::parseFcitx5Profile(QString()), QStringList());
  }
};

SCHOOLMS_TEST(TestImeDesktop)
#include "imedesktop_test.moc"
