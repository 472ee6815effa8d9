# The `guards_check` test: the guard check run on a small tree with known raw
# connects must name exactly those, and pass on the same tree without them.
#
#   cmake -DWORK_DIR=<scratch folder> -P cmake/check_guards_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/checktest.cmake)
set(src ${WORK_DIR}/src)
file(REMOVE_RECURSE ${WORK_DIR})

function(put path)
  string(REPLACE "|" ";" text "${ARGN}")
  string(REPLACE ";" "\n" text "${text}")
  string(REPLACE "@" ";" text "${text}")
  file(WRITE ${src}/${path} "${text}\n")
endfunction()


# Allowed: guarded connects (on one line or several), the wiring on the list in
# its own file, connects inside platform/, words that only contain "connect",
# connect( in a comment.
put(app/guarded.h "  return QObject::connect(sender, signal, context, [] {})@")
put(shell/main.cpp
  "  app::connectGuarded(a, &QAction::triggered, this, item.menuHandler)@"
  "  app::connectGuarded(b, &QToolButton::clicked,|         this, &TmainForm::ToolButton1Click)@"
  "  connect(w, &TuserinfoForm::schoolNameChanged, this, &TmainForm::setSchoolName,|          Qt::UniqueConnection)@"
  "  c.reconnect()@ disconnect(x)@"
  "  // connect(a, &QAction::triggered, this, &TmainForm::N42Click)@")
put(browse/kinds.cpp "  QObject::connect(e, &QLineEdit::textChanged, box, tick)@")
put(platform/widgets/grid.cpp "  connect(m, &Model::reset, this, &Grid::refresh)@")

run_check(check_guards.cmake ${src} rc text)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the check refused a tree whose handlers are all guarded:\n${text}")
endif()

# Planted: a member slot, a lambda, a connect over several lines, a connect
# through QObject::, and an allowed wiring copied into another file.
put(shell/login.cpp "  connect(BitBtn2, &QPushButton::clicked, this, &TLoginForm::BitBtn2Click)@")
put(grades/cjlr.cpp
  "  connect(DBGrid1, &QAbstractItemView::clicked, this,|          [this](const QModelIndex &i) { DBGrid1CellClick(i)@ })@")
put(students/plcz.cpp "  QObject::connect (BitBtn1, &QPushButton::clicked, this, [this] { run()@ })@")
put(shell/userinfo.cpp "  connect(e, &QLineEdit::textChanged, box, tick)@")

run_check(check_guards.cmake ${src} rc text)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with raw connects:\n${text}")
endif()
set(expected
  "shell/login.cpp: connect(BitBtn2, &QPushButton::clicked, this, &TLoginForm::BitBtn2Click)"
  "grades/cjlr.cpp: connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { DBGrid1CellClick(i)"
  "students/plcz.cpp: connect (BitBtn1"
  "shell/userinfo.cpp: connect(e, &QLineEdit::textChanged, box, tick)")
expect_faults("${text}" "([0-9]+) handler\\(s\\) connected" 4 ${expected})
file(REMOVE_RECURSE ${WORK_DIR})
