// A recorded drawing on a page (a chart) fills its rectangle on every device,
// whatever the device's resolution.
#include "platform/report/report.h"
#include "support/testsupport.h"

#include <QImage>
#include <QPainter>
#include <QTest>

class PictureItemTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void pictureFillsItsRectangle_data() {
    QTest::addColumn<int>("dpi");
    QTest::newRow("screen") << 96;
    QTest::newRow("preview at 120") << 120;
    QTest::newRow("printer") << 300;
  }
  void pictureFillsItsRectangle() {
    QFETCH(int, dpi);
    // A drawing of 200 x 100 pixels, filled black, into a band 200 x 100
    // design pixels at 20 mm from the left and top margins.
    QPicture picture;
    {
      QPainter p(&picture);
      p.fillRect(QRect(0, 0, 200, 100), Qt::black);
    }
    picture.setBoundingRect(QRect(0, 0, 200, 100));
    report::Report r;
    r.setup.margins = QMarginsF(20, 20, 20, 20);
    report::Element e;
    e.kind = report::Element::Kind::Picture;
    e.rect = QRectF(0, 0, 200, 100);
    e.picture = picture;
    r.bands << report::Band{report::Band::Kind::Title, 100, {e}};
    const report::PageStore pages = r.build(nullptr);
    QCOMPARE(pages.pictures.size(), 1);

    const double perMm = dpi / 25.4;
    QImage img((pages.paperSize * perMm).toSize(), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter painter(&img);
    pages.paint(&painter, 0, perMm);
    painter.end();
    // The rectangle in device pixels: 20 mm in, 200 x 100 design pixels.
    const QRectF box(20 * perMm, 20 * perMm, report::px(200) * perMm, report::px(100) * perMm);
    auto black = [&](QPointF at) { return img.pixelColor(at.toPoint()) == Qt::black; };
    QVERIFY(black(box.center()));
    QVERIFY(black(box.topLeft() + QPointF(3, 3)));
    QVERIFY(black(box.bottomRight() - QPointF(3, 3)));
    QVERIFY(!black(box.bottomRight() + QPointF(3, 3)));
    QVERIFY(!black(box.topLeft() - QPointF(3, 3)));
  }
};

SCHOOLMS_TEST(PictureItemTest)
#include "picture.moc"
