/*
 * Opens the entry window on classList() and adds a button that runs the class setting window.
 */
#include "basic/bjdjsingle.h"

#include "app/context.h"
#include "basic/bjsz.h"
#include "basic/lists.h"

TbjdjsingleForm::TbjdjsingleForm(QWidget *parent) : EntryWindow(basic::classList(), parent) {
  BitBtn3 = addButton("BitBtn3", QStringLiteral(u"设置"), [this] { BitBtn3Click(); });
}

void TbjdjsingleForm::BitBtn3Click() { app::window<TbjszForm>()->run(); }
