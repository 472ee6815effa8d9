// The sectioned side bar.
#include "platform/widgets/outlookbar.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class TestOutlookBar : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void sectionsAndItems() {
    widgets::OutlookBar bar;
    bar.setObjectName(QStringLiteral("bar"));
    const int a = bar.addSection(QStringLiteral(u"甲"));
    const int b = bar.addSection(QStringLiteral(u"乙"));
    const int c = bar.addSection(QStringLiteral(u"丙"));
    QCOMPARE((QList<int>{a, b, c}), (QList<int>{0, 1, 2}));
    bar.addItem(a, QStringLiteral(u"一"));
    bar.addItem(b, QStringLiteral(u"二"));
    QToolButton *second = bar.addItem(b, QStringLiteral(u"三"));
    QCOMPARE(second->objectName(), QStringLiteral("barOutlookList2Items1"));
    QCOMPARE(bar.findChild<QToolButton *>(QStringLiteral("barOutlookList1Items0"))->text(),
             QStringLiteral(u"一"));
    QCOMPARE(bar.sectionButton(2)->objectName(), QStringLiteral("barSection3"));
    QCOMPARE(bar.itemCount(b), 2);
    QCOMPARE(bar.item(b, 2), nullptr);
    QCOMPARE(second->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    bar.resize(150, 400);
    bar.show();
    QCOMPARE(bar.currentSection(), 0);
    QVERIFY(bar.item(0, 0)->isVisible());
    QVERIFY(!second->isVisible());

    // A section button opens its section; buttons after it go below the list.
    QSignalSpy opened(&bar, &widgets::OutlookBar::currentSectionChanged);
    QTest::mouseClick(bar.sectionButton(1), Qt::LeftButton);
    QCOMPARE(bar.currentSection(), 1);
    QCOMPARE(opened.size(), 1);
    QVERIFY(second->isVisible());
    QVERIFY(!bar.item(0, 0)->isVisible());
    QVERIFY(bar.sectionButton(0)->y() < second->mapTo(&bar, QPoint()).y());
    QVERIFY(bar.sectionButton(2)->y() > second->mapTo(&bar, QPoint()).y());
    QCOMPARE(bar.sectionButton(2)->geometry().bottom(), bar.height() - 1);

    QSignalSpy clicked(&bar, &widgets::OutlookBar::itemClicked);
    QTest::mouseClick(second, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked[0][0].toInt(), 1);
    QCOMPARE(clicked[0][1].toInt(), 1);
  }

  // An item under the mouse keeps its caption readable: the caption stands
  // out from the lit tile around it (the style's light hover face under a
  // white caption would not).
  void captionReadableUnderTheMouse() {
    widgets::OutlookBar bar;
    bar.addSection(QStringLiteral(u"甲"));
    QToolButton *item = bar.addItem(0, QStringLiteral(u"班级登记"));
    bar.resize(150, 300);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    for (bool hovered : {false, true}) {
      item->setAttribute(Qt::WA_UnderMouse, hovered);
      const QImage img = item->grab().toImage();
      // The caption's band: below the icon, across the button.
      const QRect band(2, img.height() / 2, img.width() - 4, img.height() / 2 - 2);
      double darkest = 1, lightest = 0;
      for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
          const double l = img.pixelColor(x, y).lightnessF();
          darkest = qMin(darkest, l);
          lightest = qMax(lightest, l);
        }
      QVERIFY2(lightest > 0.9, qPrintable(QString::number(lightest))); // the white caption
      QVERIFY2(darkest < 0.55, qPrintable(QString::number(darkest)));  // on a dark ground
    }
  }

  // By keys: Tab goes from a section button into its items and on to the
  // next section button; Down on a section button opens it and goes to its
  // first item; Down and Up walk the items, Up on the first goes back to the
  // section button.
  void keysWalkSectionsAndItems() {
    QWidget window;
    auto *bar = new widgets::OutlookBar(&window);
    bar->setObjectName(QStringLiteral("bar"));
    const int a = bar->addSection(QStringLiteral(u"甲"));
    const int b = bar->addSection(QStringLiteral(u"乙"));
    bar->addSection(QStringLiteral(u"丙"));
    QToolButton *a0 = bar->addItem(a, QStringLiteral(u"一"));
    QToolButton *a1 = bar->addItem(a, QStringLiteral(u"二"));
    QToolButton *b0 = bar->addItem(b, QStringLiteral(u"三"));
    QToolButton *b1 = bar->addItem(b, QStringLiteral(u"四"));
    bar->resize(150, 400);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto press = [&](int key) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
      return QApplication::focusWidget();
    };
    bar->sectionButton(0)->setFocus();
    QCOMPARE(press(Qt::Key_Tab), a0);
    QCOMPARE(press(Qt::Key_Tab), a1);
    QCOMPARE(press(Qt::Key_Tab), bar->sectionButton(1));
    QCOMPARE(press(Qt::Key_Down), b0); // into the section, which opens
    QCOMPARE(bar->currentSection(), b);
    QCOMPARE(press(Qt::Key_Down), b1);
    QCOMPARE(press(Qt::Key_Down), b1); // the last item stays
    QCOMPARE(press(Qt::Key_Up), b0);
    QCOMPARE(press(Qt::Key_Up), bar->sectionButton(1));
    QCOMPARE(press(Qt::Key_Tab), b0); // the open section's items
    QCOMPARE(press(Qt::Key_Backtab), bar->sectionButton(1));
    QCOMPARE(press(Qt::Key_Backtab),
             bar->sectionButton(0)); // the closed section's items are passed
  }
};

SCHOOLMS_TEST(TestOutlookBar)
#include "outlookbar_test.moc"
