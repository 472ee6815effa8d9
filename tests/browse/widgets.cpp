// The reusable conventions of the windows: key filters, Enter stepping, the
// date edit and the standard cell painting.
#include "app/schoolmsDM.h"
#include "basic/bjdjsingle.h"
#include "platform/db/datasetmodel.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/keyfilter.h"
#include "support/appfixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using widgets::KeyFamily;
// Makes the enum a Qt meta type, so that a test-data column can hold it: keyFilter_data adds a
// KeyFamily column and keyFilter fetches from it. The macro specialises a Qt template, so it stays
// outside the anonymous namespace below.
Q_DECLARE_METATYPE(widgets::KeyFamily)

namespace {
// The dormitory list opened with two rooms, 101 and 102.
db::Query *twoRooms() {
  // Needs a started AppFixture, since it goes through the data module. The rooms are inserted
  // before open() so that the opened dataset holds them. The dataset belongs to the data module:
  // callers close it when done and do not delete it.
  app::dm().change(QStringLiteral(u"insert into [宿舍] ([宿舍号]) values('101'),('102')"));
  db::Query *ds = app::dm().ADODS_ssdj;
  ds->open();
  return ds;
}
} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. Q_OBJECT in a .cpp file is why the moc output is
// included at the end.
class TestWidgets : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Every row types the same seven keys, so the rows differ only by family. From "-1a2.5x" the
  // whole family keeps 125, the signed one also the leading minus, the decimal one the point.
  // "digits only" refuses Backspace as well, hence 125 both before and after it.
  void keyFilter_data() {
    QTest::addColumn<KeyFamily>("family");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("afterBackspace");
    QTest::newRow("whole") << KeyFamily::WholeNumber << "-1a2.5x"
                           << "125"
                           << "12";
    QTest::newRow("digits only") << KeyFamily::DigitsOnly << "-1a2.5x"
                                 << "125"
                                 << "125";
    QTest::newRow("signed whole") << KeyFamily::SignedWhole << "-1a2.5x"
                                  << "-125"
                                  << "-12";
    QTest::newRow("decimal") << KeyFamily::Decimal << "-1a2.5x"
                             << "12.5"
                             << "12.";
    QTest::newRow("signed decimal") << KeyFamily::SignedDecimal << "-1a2.5x"
                                    << "-12.5"
                                    << "-12.";
  }
  // The steps build on one another: the text left by Backspace is what Home and Delete then work
  // on.
  void keyFilter() {
    QFETCH(KeyFamily, family);
    QFETCH(QString, typed);
    QLineEdit e;
    widgets::installKeyFilter(&e, family);
    QTest::keyClicks(&e, typed);
    QTEST(e.text(), "shown");
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTEST(e.text(), "afterBackspace");
    // Keys that type nothing still work: Home then Delete erases the first.
    QTest::keyClick(&e, Qt::Key_Home);
    QTest::keyClick(&e, Qt::Key_Delete);
    // Delete at the start drops the first character whatever it is: "-12" becomes "12", and the
    // 125 that "digits only" kept becomes "25".
    QFETCH(QString, afterBackspace);
    QCOMPARE(e.text(), afterBackspace.mid(1));
    // Enter reaches the edit whichever filter was installed first.
    QSignalSpy entered(&e, &QLineEdit::returnPressed);
    QTest::keyClick(&e, Qt::Key_Return);
    QCOMPARE(entered.size(), 1);
    // Pasted text is not filtered.
    e.clear();
    // insert() changes the text without any key event, so a filter on keys does not see the
    // letter.
    e.insert(QStringLiteral("12a"));
    QCOMPARE(e.text(), QStringLiteral("12a"));
  }

  void enterMovesOnAndNeverSaves() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    auto *w = app::window<TbjdjsingleForm>();
    w->show();
    QApplication::setActiveWindow(w);
    // QApplication::focusWidget() is set only while one of the program's windows is active, and
    // the steps below send their keys to it.
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->edit(QStringLiteral("Edit1"))->setFocus();
    const QList<QWidget *> order = {
        w->edit(QStringLiteral("Edit2")),      w->edit(QStringLiteral("Edit3")),
        w->combo(QStringLiteral("ComboBox1")), w->edit(QStringLiteral("Edit4")),
        w->edit(QStringLiteral("Edit5")),      w->combo(QStringLiteral("ComboBox2")),
        w->edit(QStringLiteral("Edit6"))};
    // Each Return goes to the widget that has the focus, not to a named one, so a step starts
    // where the last one ended and a wrong stop fails at once. The path crosses both combo boxes
    // and the filtered Edit5.
    for (QWidget *next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    // Tab and Shift+Tab step through the filtered count edit like any other.
    w->edit(QStringLiteral("Edit5"))->setFocus();
    QTest::keyClick(w->edit(QStringLiteral("Edit5")), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->combo(QStringLiteral("ComboBox2")));
    w->edit(QStringLiteral("Edit5"))->setFocus();
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the test sends that pair.
    QTest::keyClick(w->edit(QStringLiteral("Edit5")), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w->edit(QStringLiteral("Edit4")));
    QCOMPARE(w->edit(QStringLiteral("Edit5"))->text(), QString());
    // Gives the form some text, so that the checks for no message and no saved class are not made
    // on a blank form.
    w->edit(QStringLiteral("Edit2"))->setText(QStringLiteral(u"高一(9)班"));
    // Enter in the last field moves on to the next control, and saves nothing.
    w->edit(QStringLiteral("Edit6"))->setFocus();
    // The keypad's Enter is a different key code from the Return used in the loop; both have to
    // move the focus.
    QTest::keyClick(w->edit(QStringLiteral("Edit6")), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), w->findChild<QWidget *>("BitBtn1"));
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(app::dm().listValues(QStringLiteral(u"select [班级名称] from [班级]")), QStringList());
    // Esc in the filtered count closes the window as it does in any field.
    w->edit(QStringLiteral("Edit5"))->setFocus();
    QTest::keyClick(w->edit(QStringLiteral("Edit5")), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
  }

  // An empty edit counts as valid although date() returns a null date, so code that needs a real
  // day must also test isEmpty(). Setting a null date empties the edit again.
  void dateEdit() {
    widgets::DateEdit d;
    QVERIFY(d.isEmpty());
    QVERIFY(d.hasValidDate());
    QVERIFY(!d.date().isValid());
    d.setDate(QDate(2026, 3, 1));
    QCOMPARE(d.text(), QStringLiteral("2026-03-01"));
    QCOMPARE(d.date(), QDate(2026, 3, 1));
    d.setDate(QDate());
    QVERIFY(d.isEmpty());
    QTest::keyClicks(&d, QStringLiteral("2026x-02-30"));
    QCOMPARE(d.text(), QStringLiteral("2026-02-30")); // letters are refused
    QVERIFY(!d.hasValidDate());                       // but the date is impossible
    d.clear();
    d.dropDown();
    QVERIFY(d.calendar()->isVisible());
    d.calendar()->setSelectedDate(QDate(2025, 9, 1));
    // setSelectedDate() alone does not emit clicked(), so the signal is sent by hand to play the
    // mouse click that takes the day and closes the calendar.
    Q_EMIT d.calendar()->clicked(QDate(2025, 9, 1));
    QCOMPARE(d.text(), QStringLiteral("2025-09-01"));
    QVERIFY(!d.calendar()->isVisible());
  }

  // The calendar without the mouse: the drop-down keys open it, the arrows
  // move, Enter takes the day, Esc leaves the edit as it was.
  void dateEditByKeys_data() {
    // Key and modifiers travel as plain ints and are cast back in the open lambda.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
  }
  void dateEditByKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QWidget window;
    auto *d = new widgets::DateEdit(&window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    d->setFocus();
    d->setDate(QDate(2025, 9, 1));
    // Succeeds only if the calendar exists, is visible and has the focus inside it. The focus may
    // sit on a child of the calendar, which is why the later keys go to focusWidget() and not to
    // the calendar itself.
    const auto open = [&] {
      QTest::keyClick(d, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      return d->calendar() && d->calendar()->isVisible() &&
             d->calendar()->isAncestorOf(QApplication::focusWidget());
    };
    QVERIFY(open());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(d->text(), QStringLiteral("2025-09-02"));
    QVERIFY(!d->calendar()->isVisible());
    QCOMPARE(QApplication::focusWidget(), d);
    QVERIFY(open());
    // Down moves a week on, from 2 to 9 September; Esc must drop that move, so the text stays at
    // the 2nd.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!d->calendar()->isVisible());
    QCOMPARE(d->text(), QStringLiteral("2025-09-02"));
    QCOMPARE(QApplication::focusWidget(), d);
    // Esc closes the calendar only and must not reach the window behind it.
    QVERIFY(window.isVisible());
  }

  // Tab walks the cells of a grid; Ctrl+Tab and Ctrl+Shift+Tab leave it for
  // the controls after and before it.
  void ctrlTabLeavesGrid() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    db::Query *ds = twoRooms();
    QWidget window;
    // Qt's default tab order follows the order of creation, not the layout, so creating the three
    // in this order makes the edit and the button the grid's neighbours.
    auto *before = new QLineEdit(&window);
    auto *grid = new widgets::DataGrid(&window);
    auto *after = new QPushButton(QStringLiteral(u"保存"), &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    grid->setDataset(ds);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    // Starts at column 1 so that a plain Tab has a next cell in the same row, column 2.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(grid->currentIndex().column(), 2);
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), after);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), before);
    ds->close();
  }

  void standardPainting_data() {
    QTest::addColumn<bool>("strong");
    QTest::addColumn<bool>("readOnlyColumn");
    QTest::newRow("standard") << false << false;
    QTest::newRow("strong fill, read-only column") << true << true;
  }
  // Draws the grid into an image and compares single pixels with the colours GridPainting
  // declares.
  void standardPainting() {
    QFETCH(bool, strong);
    QFETCH(bool, readOnlyColumn);
    testsupport::AppFixture f;
    QVERIFY(f.start());
    db::Query *ds = twoRooms();
    widgets::DataGrid grid;
    if (strong)
      grid.painting().selectedFill = widgets::GridPainting::strongFill();
    if (readOnlyColumn)
      grid.painting().buttonFaceColumns = {3};
    grid.setDataset(ds);
    grid.setupColumns({120, 120, 120, 250});
    grid.resize(500, 200);
    grid.show();
    // Record numbers count from zero: 1 is the second room, the row read as current below, while
    // row 0 serves as the unselected one.
    ds->setRecNo(1);
    QApplication::processEvents();
    // The image is read with widget coordinates, which match its pixels only at a device pixel
    // ratio of 1.
    const QImage img = grid.viewport()->grab().toImage();
    const int col = grid.columnViewportPosition(3) + 60; // the empty count cell
    const QRect current = grid.visualRect(grid.model()->index(1, 3));
    const QRect other = grid.visualRect(grid.model()->index(0, 3));
    QCOMPARE(QColor(img.pixel(col, current.center().y())),
             strong ? widgets::GridPainting::strongFill() : widgets::GridPainting::standardFill());
    // QRect's bottom() and right() are the last pixels inside the cell, so the edge lines are
    // looked for within it, not in its neighbour.
    QCOMPARE(QColor(img.pixel(col, other.bottom())), widgets::GridPainting::edgeColour());
    QCOMPARE(QColor(img.pixel(other.right(), other.center().y())),
             widgets::GridPainting::edgeColour());
    const QColor plain = QColor(img.pixel(col, other.center().y()));
    QVERIFY(plain != widgets::GridPainting::standardFill());
    // Comparing two booleans tests both directions: the button colour must appear in a read-only
    // column and must not appear in an ordinary one.
    QCOMPARE(plain == grid.palette().button().color(), readOnlyColumn);
    ds->close();
  }

  // The current cell is framed while the grid has the focus, in a row of
  // the list's light and in a read-only column alike;
  // without the focus it is not.
  void currentCellFramedWithTheFocus_data() {
    QTest::addColumn<bool>("rowSelect");
    QTest::addColumn<bool>("readOnlyColumn");
    QTest::addColumn<bool>("focus");
    QTest::newRow("list row") << true << false << true;
    QTest::newRow("cell, read-only column") << false << true << true;
    QTest::newRow("cell, no focus") << false << false << false;
  }
  // Column 2 of row 1 is the cell examined throughout; it is also the column made read-only when
  // the row asks for it.
  void currentCellFramedWithTheFocus() {
    QFETCH(bool, rowSelect);
    QFETCH(bool, readOnlyColumn);
    QFETCH(bool, focus);
    testsupport::AppFixture f;
    QVERIFY(f.start());
    db::Query *ds = twoRooms();
    QWidget window;
    auto *grid = new widgets::DataGrid(&window);
    auto *other = new QLineEdit(&window);
    // There is no layout here: the edit sits at y 220, below the grid's 200 pixels, so that it
    // does not cover the grid.
    other->move(0, 220);
    grid->setRowSelect(rowSelect);
    if (readOnlyColumn)
      grid->painting().buttonFaceColumns = {2};
    grid->setDataset(ds);
    grid->setupColumns({120, 120, 120, 250});
    grid->resize(500, 200);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    (focus ? static_cast<QWidget *>(grid) : other)->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 2));
    QApplication::processEvents();
    const QImage img = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(1, 2));
    // Takes a point one pixel below the cell's top and halfway across, on the frame's upper line
    // and away from the text.
    const QPoint inner(cell.center().x(), cell.top() + 1);
    // The colour must be there exactly when the grid has the focus, so the row without focus fails
    // if a frame is still drawn.
    QCOMPARE(QColor(img.pixel(inner)) == widgets::GridPainting::focusColour(), focus);
    ds->close();
  }
};
SCHOOLMS_TEST(TestWidgets)
#include "widgets.moc"
