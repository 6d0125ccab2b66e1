/*
 * Wraps Qt widgets behind numbered windows, numbered controls and numbered popup menus, and turns
 * user actions into one FIFO event queue. Impl holds every registry: windows by number, controls
 * as id/window/widget records, menus, menu actions and their check state, the current window, the
 * default font and icon. Clicks, list activations, menu choices and close boxes are posted to the
 * queue, and WaitEvent runs a nested Qt event loop that Post stops. Size and activation changes go
 * straight to the hook instead. A QApplication must exist before a Layer is made, since its
 * constructor reads the application font.
 */
#include "almanor/ui/layer.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QEventLoop>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QWindow>

#include <deque>
#include <map>
#include <utility>

#include "almanor/ui/qt_text.h"

namespace almanor::ui {
namespace {

// The rows of the list, converted to the toolkit's text only when a row is
// painted, so that a fill of 100 000 rows costs no more than moving them.
class RowsModel final : public QAbstractTableModel {
 public:
  // A valid parent means a child item, and this flat table has none, so it gets zero rows;
  // columnCount follows the same rule.
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // Each ListRow holds four texts, so any column from the fifth on shows nothing, even when a
    // header exists for it.
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()) || index.column() >= 4)
      return {};
    if (role == Qt::DisplayRole)
      return ToQString(rows_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())]);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(index.column()));
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(headers_.size()))
      return {};
    if (role == Qt::DisplayRole) return headers_[static_cast<std::size_t>(section)];
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(section));
    return {};
  }

  // The begin/end pair tells an attached view about the new column, so it makes a header section
  // for it.
  void AddColumn(QString header, bool centred) {
    int at = static_cast<int>(headers_.size());
    beginInsertColumns({}, at, at);
    headers_.push_back(std::move(header));
    centred_.push_back(centred);
    endInsertColumns();
  }
  // A model reset makes the view drop its current index and selection, so after a fill CurrentRow
  // is -1 until SelectRow is called.
  void SetRows(std::vector<ListRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  const std::vector<ListRow>& Rows() const { return rows_; }

 private:
  // A column with no recorded flag is left-aligned; every cell and header is also centred
  // vertically.
  Qt::Alignment AlignmentOf(int column) const {
    bool centred = column >= 0 && column < static_cast<int>(centred_.size()) &&
                   centred_[static_cast<std::size_t>(column)];
    return (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
  }

  std::vector<ListRow> rows_;
  std::vector<QString> headers_;
  std::vector<bool> centred_;
};

}  // namespace

// Control records stay in creation order, and QPointer fields become null once Qt deletes the
// widget, so a lookup skips dead entries.
struct Layer::Impl {
  struct Control {
    int id;
    int window;
    QPointer<QWidget> widget;
    ControlKind kind;
  };

  std::map<int, QPointer<QWidget>> windows;
  std::vector<Control> controls;
  // The window in which CreateControl puts new controls and in which Find looks first.
  int current = 0;
  std::deque<Event> queue;
  // Non-null only while WaitEvent is running its nested loop.
  QEventLoop* waiting = nullptr;
  std::function<void(const Event&)> hook;
  std::map<int, QPointer<QMenu>> menus;
  std::map<int, QPointer<QAction>> commands;
  std::map<int, bool> checks;
  QFont font;
  QIcon icon;

  // Quitting the nested loop makes WaitEvent find the event at once; when nothing is waiting, the
  // event simply stays queued.
  void Post(const Event& e) {
    queue.push_back(e);
    if (waiting) waiting->quit();
  }
  // With no hook set, Size and Activate events are dropped.
  void Hook(const Event& e) {
    if (hook) hook(e);
  }
  // The current window is searched first, then all windows; in each pass the earliest created
  // record wins. For example, id 5 in window 1 and in window 2, with window 2 current, gives
  // window 2's control.
  const Control* Find(int id) const {
    for (const Control& c : controls)
      if (c.id == id && c.window == current && c.widget) return &c;
    for (const Control& c : controls)
      if (c.id == id && c.widget) return &c;
    return nullptr;
  }
  QWidget* Widget(int id) const {
    const Control* c = Find(id);
    return c ? c->widget.data() : nullptr;
  }
  template <class T>
  T* As(int id) const {
    return qobject_cast<T*>(Widget(id));
  }
  QWidget* Window(int window) const {
    auto it = windows.find(window);
    return it == windows.end() ? nullptr : it->second.data();
  }
  // Returns -1 for a widget that was not made by CreateControl, such as a window or an inner part
  // of a control.
  int IdOf(const QWidget* w) const {
    for (const Control& c : controls)
      if (c.widget == w) return c.id;
    return -1;
  }
};

namespace {

// A top-level window of the layer: its close box becomes a queued event,
// its size and activation go to the hook.
class LayerWindow final : public QWidget {
 public:
  LayerWindow(Layer::Impl* layer, int id, Qt::WindowFlags flags)
      : QWidget(nullptr, flags), layer_(layer), id_(id) {}

 protected:
  // The close is always refused, so the window stays open and the program decides through the
  // queued CloseRequest; a disabled window posts nothing.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (isEnabled()) layer_->Post(Event{EventKind::CloseRequest, id_});
  }
  // The hook runs inside Qt's resize handling, before any queued event is taken.
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    layer_->Hook(Event{EventKind::Size, id_});
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) {
      Event ev{EventKind::Activate, id_};
      ev.active = isActiveWindow();
      layer_->Hook(ev);
    }
  }

 private:
  Layer::Impl* layer_;
  int id_;
};

// The report list: Enter on a row activates it like a double click.
class ListView final : public QTableView {
 public:
  ListView(Layer::Impl* layer, int window, int id, QWidget* parent)
      : QTableView(parent), layer_(layer), window_(window), id_(id) {}
  RowsModel model_;

 protected:
  // Only an unmodified Return or Enter activates the row; every other key, and Enter with a
  // modifier, keeps the table's normal handling.
  void keyPressEvent(QKeyEvent* e) override {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
      layer_->Post(Event{EventKind::ListActivate, window_, id_});
      return;
    }
    QTableView::keyPressEvent(e);
  }

 private:
  Layer::Impl* layer_;
  int window_;
  int id_;
};

}  // namespace

Layer::Layer() : impl_(std::make_unique<Impl>()) { impl_->font = QApplication::font(); }

// Menus have no Qt parent, so they are deleted here; deleting a window also deletes the controls
// it parents.
Layer::~Layer() {
  for (auto& [id, menu] : impl_->menus) delete menu.data();
  for (auto& [id, window] : impl_->windows) delete window.data();
}

// A window or control takes the font when it is created, so existing ones keep their old font.
void Layer::SetDefaultFont(std::string_view family, int points) {
  impl_->font = QFont(ToQString(family), points, QFont::Normal);
}

// A missing or unreadable file gives a null icon, which CreateWindow then skips.
void Layer::SetIcon(const std::string& file) { impl_->icon = QIcon(QString::fromStdString(file)); }

bool Layer::CreateWindow(int window, const WindowLayout& layout) {
  // A window number already in use is refused, and the existing window is left as it was.
  if (impl_->Window(window)) return false;
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  // A sizable window gets a minimise box; any other window is a dialog with a fixed size.
  flags |= layout.sizable ? Qt::Window | Qt::WindowMinimizeButtonHint : Qt::Dialog;
  auto* w = new LayerWindow(impl_.get(), window, flags);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->setWindowTitle(ToQString(layout.title));
  if (!impl_->icon.isNull()) w->setWindowIcon(impl_->icon);
  w->setFont(impl_->font);
  // For a top-level widget, move places the outer frame and resize sets the client area, which
  // matches WindowLayout.
  w->move(layout.x, layout.y);
  if (layout.sizable) {
    w->resize(layout.width, layout.height);
  } else {
    w->setFixedSize(layout.width, layout.height);
  }
  // An owner of -1, or of a number without a window, finds nothing, and the window gets no
  // transient parent.
  if (QWidget* owner = impl_->Window(layout.owner)) {
    // winId forces native windows so that both windowHandle calls return handles for
    // setTransientParent.
    w->winId();
    owner->winId();
    if (w->windowHandle() && owner->windowHandle())
      w->windowHandle()->setTransientParent(owner->windowHandle());
  }
  impl_->windows[window] = w;
  // The new window becomes current even when it is not shown yet.
  impl_->current = window;
  if (layout.visible) w->show();
  return true;
}

void Layer::DestroyWindow(int window) {
  QWidget* w = impl_->Window(window);
  if (!w) return;
  // Records are dropped first so the registry does not keep entries for deleted widgets; the
  // current window number is left as it is, so CreateControl fails until another window is made
  // current.
  std::erase_if(impl_->controls, [&](const Impl::Control& c) { return c.window == window; });
  impl_->windows.erase(window);
  w->hide();
  delete w;
}

bool Layer::HasWindow(int window) const { return impl_->Window(window) != nullptr; }
void Layer::SetCurrentWindow(int window) { impl_->current = window; }
int Layer::CurrentWindow() const { return impl_->current; }

void Layer::ShowWindow(int window, ShowMode mode) {
  QWidget* w = impl_->Window(window);
  if (!w) return;
  switch (mode) {
    case ShowMode::Normal: w->showNormal(); break;
    case ShowMode::Restore:
      // Only the minimised flag is cleared, so a maximised window comes back maximised.
      w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
      w->show();
      break;
    case ShowMode::Default: w->show(); break;
    case ShowMode::Hide: w->hide(); break;
  }
}

void Layer::Foreground(int window) {
  QWidget* w = impl_->Window(window);
  if (!w) return;
  // The offscreen platform used by tests has no stacking order.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
  w->activateWindow();
}

void Layer::EnableWindow(int window, bool enabled) {
  if (QWidget* w = impl_->Window(window)) w->setEnabled(enabled);
}

bool Layer::IsMinimised(int window) const {
  QWidget* w = impl_->Window(window);
  return w && w->isMinimized();
}

// Mixes the frame's screen position with the client size: a window at 100,50 with a 400 by 300
// client area gives {100, 50, 400, 300}.
Rect Layer::FrameRect(int window) const {
  QWidget* w = impl_->Window(window);
  if (!w) return {};
  QPoint at = w->pos();
  return {at.x(), at.y(), w->width(), w->height()};
}

Rect Layer::ClientRect(int window) const {
  QWidget* w = impl_->Window(window);
  if (!w) return {};
  return {0, 0, w->width(), w->height()};
}

// Controls are always made in the current window; with no current window nothing is made and false
// is returned.
bool Layer::CreateControl(int id, ControlKind kind, const Rect& where, std::string_view text) {
  QWidget* parent = impl_->Window(impl_->current);
  if (!parent) return false;
  QString caption = ToQString(text);
  QWidget* w = nullptr;
  Impl* impl = impl_.get();
  int window = impl_->current;
  // The window number is captured when the control is created, so its events name its own window
  // even after the current window changes.
  auto click = [impl, window, id] { impl->Post(Event{EventKind::Click, window, id}); };
  switch (kind) {
    case ControlKind::Label:
    case ControlKind::BoldLabel: {
      auto* label = new QLabel(caption, parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      w = label;
      break;
    }
    case ControlKind::Button:
    case ControlKind::ToggleButton: {
      auto* button = new QPushButton(caption, parent);
      button->setAutoDefault(false);
      button->setCheckable(kind == ControlKind::ToggleButton);
      // The clicked signal fires for user clicks, not for setChecked, so SetChecked posts no Click
      // event.
      QObject::connect(button, &QPushButton::clicked, button, click);
      w = button;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(caption, parent);
      QObject::connect(box, &QCheckBox::clicked, box, click);
      w = box;
      break;
    }
    case ControlKind::Edit:
    case ControlKind::NumberEdit: {
      auto* edit = new QLineEdit(caption, parent);
      if (kind == ControlKind::NumberEdit)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
      w = edit;
      break;
    }
    case ControlKind::Frame: {
      auto* frame = new QFrame(parent);
      frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
      w = frame;
      break;
    }
    case ControlKind::ComboList: w = new QComboBox(parent); break;
    case ControlKind::DatePicker: {
      auto* picker = new QDateEdit(parent);
      picker->setCalendarPopup(true);
      picker->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
      w = picker;
      break;
    }
    case ControlKind::List: {
      auto* list = new ListView(impl, window, id, parent);
      list->setModel(&list->model_);
      list->setShowGrid(true);
      list->setSelectionBehavior(QAbstractItemView::SelectRows);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      list->setEditTriggers(QAbstractItemView::NoEditTriggers);
      list->setWordWrap(false);
      list->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
      list->verticalHeader()->hide();
      list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
      // Rows get a fixed height of the default font's line height plus four pixels.
      list->verticalHeader()->setDefaultSectionSize(QFontMetrics(impl_->font).height() + 4);
      list->horizontalHeader()->setHighlightSections(false);
      list->horizontalHeader()->setMinimumSectionSize(0);
      list->horizontalHeader()->setStretchLastSection(true);
      list->setContextMenuPolicy(Qt::CustomContextMenu);
      // The list is the context object of these connections, so they are dropped when the list is
      // deleted.
      QObject::connect(list, &QTableView::doubleClicked, list,
                       [impl, window, id] { impl->Post(Event{EventKind::ListActivate, window, id}); });
      QObject::connect(list, &QWidget::customContextMenuRequested, list,
                       [impl, window, id] { impl->Post(Event{EventKind::ListRightClick, window, id}); });
      w = list;
      break;
    }
  }
  QFont font = impl_->font;
  if (kind == ControlKind::BoldLabel) font.setWeight(QFont::Bold);
  // A date picker is not given the font here, so it keeps the font it inherits from its window.
  if (kind != ControlKind::DatePicker) w->setFont(font);
  w->setGeometry(where.x, where.y, where.width, where.height);
  // The combo box keeps the smaller of the given height and its own preferred height.
  if (kind == ControlKind::ComboList) {
    // The height given is the open list's; the closed box keeps its own.
    w->resize(where.width, std::min(where.height, w->sizeHint().height()));
  }
  w->show();
  // The record is added only after the widget is fully set up, so the control is findable only
  // after CreateControl returns true.
  impl_->controls.push_back({id, window, w, kind});
  return true;
}

bool Layer::HasControl(int id) const { return impl_->Widget(id) != nullptr; }

// A control that is not a button, label or line edit, or an unknown id, is left unchanged.
void Layer::SetText(int id, std::string_view text) {
  QWidget* w = impl_->Widget(id);
  QString t = ToQString(text);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
}

std::string Layer::Text(int id) const {
  QWidget* w = impl_->Widget(id);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return FromQString(b->text());
  if (auto* l = qobject_cast<QLabel*>(w)) return FromQString(l->text());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return FromQString(e->text());
  return {};
}

void Layer::Enable(int id, bool enabled) {
  if (QWidget* w = impl_->Widget(id)) w->setEnabled(enabled);
}
bool Layer::IsEnabled(int id) const {
  QWidget* w = impl_->Widget(id);
  return w && w->isEnabled();
}
void Layer::Show(int id, bool visible) {
  if (QWidget* w = impl_->Widget(id)) w->setVisible(visible);
}
bool Layer::IsVisible(int id) const {
  QWidget* w = impl_->Widget(id);
  // Tests the control's own hidden flag, so a control in a hidden window still counts as visible
  // unless it was hidden itself.
  return w && !w->isHidden();
}
void Layer::Move(int id, const Rect& where) {
  if (QWidget* w = impl_->Widget(id)) w->setGeometry(where.x, where.y, where.width, where.height);
}
Rect Layer::Geometry(int id) const {
  QWidget* w = impl_->Widget(id);
  if (!w) return {};
  QRect g = w->geometry();
  return {g.x(), g.y(), g.width(), g.height()};
}
void Layer::SetFocus(int id) {
  if (QWidget* w = impl_->Widget(id)) w->setFocus(Qt::OtherFocusReason);
}
int Layer::Focus() const {
  QWidget* window = impl_->Window(impl_->current);
  if (!window) return -1;
  QWidget* f = window->focusWidget();
  // Walks up from the focused widget to the nearest registered control and stops at the window;
  // focus on the window itself gives -1.
  while (f && f != window) {
    int id = impl_->IdOf(f);
    if (id >= 0) return id;
    f = f->parentWidget();  // the inner line edit of a date picker
  }
  return -1;
}
void Layer::SetChecked(int id, bool checked) {
  if (auto* b = impl_->As<QAbstractButton>(id)) b->setChecked(checked);
}
bool Layer::Checked(int id) const {
  auto* b = impl_->As<QAbstractButton>(id);
  return b && b->isChecked();
}
void Layer::SetToolTip(int id, std::string_view text) {
  if (QWidget* w = impl_->Widget(id)) w->setToolTip(ToQString(text));
}

void Layer::AddItem(int id, std::string_view text) {
  if (auto* c = impl_->As<QComboBox>(id)) {
    // Adding to an empty combo box selects the new item, so the earlier index is put back; for
    // example, -1 stays -1.
    int keep = c->currentIndex();
    c->addItem(ToQString(text));
    c->setCurrentIndex(keep);  // adding selects nothing, as in a Windows list
  }
}
void Layer::Select(int id, int index) {
  if (auto* c = impl_->As<QComboBox>(id)) c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}
int Layer::Selected(int id) const {
  auto* c = impl_->As<QComboBox>(id);
  return c ? c->currentIndex() : -1;
}
int Layer::ItemCount(int id) const {
  auto* c = impl_->As<QComboBox>(id);
  return c ? c->count() : 0;
}
std::string Layer::ItemText(int id, int index) const {
  auto* c = impl_->As<QComboBox>(id);
  return c ? FromQString(c->itemText(index)) : std::string();
}

void Layer::SetDatePicture(int id, std::string_view picture) {
  if (auto* d = impl_->As<QDateEdit>(id)) d->setDisplayFormat(QtDatePicture(picture));
}
void Layer::SetDate(int id, int year, int month, int day) {
  if (auto* d = impl_->As<QDateEdit>(id)) d->setDate(QDate(year, month, day));
}
void Layer::GetDate(int id, int& year, int& month, int& day) const {
  // Zeroed first, so an unknown id or a control that is not a date picker gives 0, 0, 0.
  year = month = day = 0;
  if (auto* d = impl_->As<QDateEdit>(id)) d->date().getDate(&year, &month, &day);
}

void Layer::AddColumn(int id, std::string_view header, int width, Align align) {
  auto* list = dynamic_cast<ListView*>(impl_->Widget(id));
  if (!list) return;
  list->model_.AddColumn(ToQString(header), align == Align::Centre);
  // The width goes to the column just added, the last one.
  list->setColumnWidth(list->model_.columnCount({}) - 1, width);
}
int Layer::ColumnWidth(int id, int column) const {
  auto* list = dynamic_cast<ListView*>(impl_->Widget(id));
  return list ? list->columnWidth(column) : 0;
}
void Layer::SetColumnWidth(int id, int column, int width) {
  if (auto* list = dynamic_cast<ListView*>(impl_->Widget(id))) list->setColumnWidth(column, width);
}
void Layer::StretchLastColumn(int id) {
  // The header stretches its last section itself whenever the list changes
  // size or content; this only asks for that to happen now.
  if (auto* list = dynamic_cast<ListView*>(impl_->Widget(id))) list->horizontalHeader()->doItemsLayout();
}
void Layer::SetRows(int id, std::vector<ListRow> rows) {
  if (auto* list = dynamic_cast<ListView*>(impl_->Widget(id))) list->model_.SetRows(std::move(rows));
}
int Layer::RowCount(int id) const {
  auto* list = dynamic_cast<ListView*>(impl_->Widget(id));
  return list ? static_cast<int>(list->model_.Rows().size()) : 0;
}
std::string Layer::CellText(int id, int row, int column) const {
  auto* list = dynamic_cast<ListView*>(impl_->Widget(id));
  // Columns from four on are refused, because each row holds only four texts.
  if (!list || row < 0 || row >= RowCount(id) || column < 0 || column > 3) return {};
  return list->model_.Rows()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}
int Layer::CurrentRow(int id) const {
  auto* list = dynamic_cast<ListView*>(impl_->Widget(id));
  if (!list) return -1;
  // Gives the current (focused) row, which can differ from the selected row.
  QModelIndex current = list->selectionModel()->currentIndex();
  return current.isValid() ? current.row() : -1;
}
void Layer::SelectRow(int id, int row) {
  auto* list = dynamic_cast<ListView*>(impl_->Widget(id));
  if (!list || row < 0 || row >= RowCount(id)) return;
  QModelIndex at = list->model_.index(row, 0);
  // Makes the row current and selects the whole of it, replacing any earlier selection.
  list->selectionModel()->setCurrentIndex(
      at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list->scrollTo(at);
}
void Layer::SetListColour(int id, std::int32_t colour) {
  auto* list = dynamic_cast<ListView*>(impl_->Widget(id));
  if (!list) return;
  QPalette palette = list->palette();
  palette.setColor(QPalette::Base, FromColourRef(colour));
  // Setting both roles keeps alternating rows the same colour.
  palette.setColor(QPalette::AlternateBase, FromColourRef(colour));
  list->setPalette(palette);
}

void Layer::CreateMenu(int menu) {
  // A menu number already in use keeps its existing menu.
  if (impl_->menus.count(menu)) return;
  auto* m = new QMenu();
  m->setFont(impl_->font);
  impl_->menus[menu] = m;
}
void Layer::AddMenuItem(int menu, int command, std::string_view text) {
  auto it = impl_->menus.find(menu);
  if (it == impl_->menus.end() || !it->second) return;
  QAction* action = it->second->addAction(ToQString(text));
  Impl* impl = impl_.get();
  QObject::connect(action, &QAction::triggered, action, [impl, action, command] {
    // The check mark is the program's to set, not the click's.
    auto checked = impl->checks.find(command);
    // Triggering a checkable action flips its mark, so the mark is put back to the state
    // SetMenuCheck last recorded.
    if (action->isCheckable()) action->setChecked(checked != impl->checks.end() && checked->second);
    // The event names the window that is current when the item is chosen, and carries no control.
    impl->Post(Event{EventKind::MenuCommand, impl->current, -1, command});
  });
  // A command number used in two menus keeps only the later item here, and only that item gets
  // check changes.
  impl_->commands[command] = action;
}
void Layer::SetMenuCheck(int command, bool checked) {
  // The state is recorded even before any item with this command exists.
  impl_->checks[command] = checked;
  auto it = impl_->commands.find(command);
  if (it == impl_->commands.end() || !it->second) return;
  it->second->setCheckable(true);
  it->second->setChecked(checked);
}
bool Layer::MenuChecked(int command) const {
  auto it = impl_->checks.find(command);
  return it != impl_->checks.end() && it->second;
}
void Layer::PopupMenu(int menu) {
  auto it = impl_->menus.find(menu);
  if (it == impl_->menus.end() || !it->second) return;
  Foreground(impl_->current);
  // popup does not block; the chosen item arrives later through the queue.
  it->second->popup(QCursor::pos() - QPoint(1, 1));
}
bool Layer::MenuOpen(int menu) const {
  auto it = impl_->menus.find(menu);
  return it != impl_->menus.end() && it->second && it->second->isVisible();
}

void Layer::SetHook(std::function<void(const Event&)> hook) { impl_->hook = std::move(hook); }
void Layer::Post(const Event& event) { impl_->Post(event); }

bool Layer::TakeEvent(Event& event) {
  if (impl_->queue.empty()) return false;
  event = impl_->queue.front();
  impl_->queue.pop_front();
  return true;
}

Event Layer::WaitEvent() {
  Event event;
  // Each nested loop runs until Post quits it; if the queue is still empty when the loop returns,
  // a new loop is started.
  while (!TakeEvent(event)) {
    QEventLoop loop;
    impl_->waiting = &loop;
    loop.exec();
    impl_->waiting = nullptr;
  }
  return event;
}

void* Layer::NativeControl(int id) const { return impl_->Widget(id); }
void* Layer::NativeWindow(int window) const { return impl_->Window(window); }
void* Layer::ForegroundNative() const {
  // The active window may be one the layer did not make, such as a toolkit dialog; with none
  // active, the current window is used.
  if (QWidget* active = QApplication::activeWindow()) return active;
  return impl_->Window(impl_->current);
}
void* Layer::NativeMenu(int menu) const {
  auto it = impl_->menus.find(menu);
  return it == impl_->menus.end() ? nullptr : it->second.data();
}

}  // namespace almanor::ui
