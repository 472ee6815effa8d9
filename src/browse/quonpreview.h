#pragma once
// The print preview: a page store shown page by page with zoom, paging,
// printer and page set-up, printing, saving as PDF and closing. Every report
// run makes a new preview, shows it modally and frees it when it closes; the
// instance the window registry holds is only the design-time one.
#include "platform/report/pagestore.h"

#include <QDialog>
#include <QPageLayout>
#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class QPushButton;
class QSlider;
class QToolButton;

namespace report {
class PageView;
}

class TQuonPreview : public QDialog {
  Q_OBJECT
public:
  // Builds the report's pages again for another orientation chosen in the
  // printer and page dialog.
  using Rebuild = std::function<report::PageStore(QPageLayout::Orientation)>;

  explicit TQuonPreview(QWidget *parent = nullptr);
  ~TQuonPreview() override;

  // Attaches a page store to the page view and goes to page 1.
  void setPages(std::shared_ptr<const report::PageStore> pages, Rebuild rebuild = {});
  const report::PageStore *pages() const;

  // A new preview of the pages, shown modally; returns when it has closed.
  static void run(report::PageStore pages, Rebuild rebuild = {}, QWidget *parent = nullptr);

  int pageNumber() const; // 1-based
  int pageCount() const;
  double zoom() const; // per cent
  QPrinter *printer() const;

  QToolButton *ToolButton1;  // 按页面高度显示
  QToolButton *ToolButton2;  // 按页面宽度显示
  QToolButton *ToolButton3;  // 按实际大小显示
  QSlider *TrackBar1;        // 任意比例调节
  QToolButton *ToolButton5;  // 第一页
  QToolButton *ToolButton6;  // 前一页
  QToolButton *ToolButton7;  // 后一页
  QToolButton *ToolButton8;  // 最后一页
  QToolButton *ToolButton10; // 打印机和页面设置
  QToolButton *ToolButton11; // 打印
  QToolButton *ToolButton12; // 保存为PDF文件
  QPushButton *BitBtn1;      // 关闭
  QLabel *Label1;            // page and zoom
  report::PageView *QRPreview1;

public Q_SLOTS:
  void ToolButton1Click();
  void ToolButton2Click();
  void ToolButton3Click();
  void TrackBar1Change();
  void ToolButton5Click();
  void ToolButton6Click();
  void ToolButton7Click();
  void ToolButton8Click();
  void ToolButton10Click();
  void ToolButton11Click();
  void ToolButton12Click();
  void BitBtn1Click();

private:
  void setZoom(double percent);
  void showState();

  mutable std::unique_ptr<QPrinter> m_printer;
  Rebuild m_rebuild;
};
