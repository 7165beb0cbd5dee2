/*
 * Turns the typed fields of a dhikr dialog into a stored record. The constructor fills the fields
 * from the edited item or leaves the defaults; the base class's saveNow then calls validate, which
 * sets the messages, and write, which takes a snapshot through record and passes it to one of two
 * free coroutines. Those work on their own copies, so the form may go away while they run. Whether
 * an item is being edited decides the texts, the carried-over flags and the repository calls.
 */
#include "ui/features/tasbih/view_models/tasbih_item_form.h"

#include "data/repositories/tasbih_repository.h"

namespace {

// Repository and item come by value, which keeps both alive in the coroutine when the form is
// gone. The stored ids are read first so that the new one can avoid them, and the toggle follows
// the add because it refers to the item by that id.
QCoro::Task<> addEnabled(std::shared_ptr<TasbihRepository> repository, TasbihItem item, qint64 nowMs)
{
    const QList<TasbihItem> items = co_await repository->getItems();
    QStringList taken;
    for (const TasbihItem &stored : items)
        taken.append(stored.id);
    item.id = TasbihForm::freshId(nowMs, taken);
    co_await repository->addItem(item);
    co_await repository->toggleItemEnabled(item.id);
}

QCoro::Task<> update(std::shared_ptr<TasbihRepository> repository, TasbihItem item)
{
    co_await repository->updateItem(std::move(item));
}

} // namespace

TasbihItemForm::TasbihItemForm(std::shared_ptr<TasbihRepository> repository, std::shared_ptr<Haptics> haptics,
                               const Clock &clock, QList<TasbihCategory> categories, std::optional<TasbihItem> editing,
                               QObject *parent)
    : TasbihForm(std::move(repository), std::move(haptics), clock, editing.has_value(), parent),
      m_categories(std::move(categories)), m_editing(std::move(editing))
{
    if (!m_editing) {
        // With no categories there is nothing to preselect, and validate refuses the save.
        m_categoryIndex = m_categories.isEmpty() ? -1 : 0;
        return;
    }
    m_name = m_editing->name;
    m_arabicText = m_editing->arabicText;
    m_englishText = m_editing->englishText;
    m_targetText = QString::number(m_editing->targetCount);
    m_description = m_editing->description.value_or(QString());
    // An item whose category is not in the list keeps index -1, so a category must be chosen
    // before it can be saved.
    for (qsizetype i = 0; i < m_categories.size(); ++i) {
        if (m_categories[i].id == m_editing->categoryId) {
            m_categoryIndex = int(i);
            break;
        }
    }
}

QString TasbihItemForm::title() const { return isEdit() ? QStringLiteral("Edit Tasbih") : QStringLiteral("Add Custom Tasbih"); }

QString TasbihItemForm::mainLabel() const { return isEdit() ? QStringLiteral("Save") : QStringLiteral("Add"); }

QString TasbihItemForm::nameHint() const
{
    return isEdit() ? QStringLiteral("e.g., SubhanAllah") : QStringLiteral("e.g., Astaghfirullah");
}

QString TasbihItemForm::descriptionHint() const
{
    return isEdit() ? QStringLiteral("e.g., Count your dhikr") : QStringLiteral("e.g., Recite after every prayer");
}

QStringList TasbihItemForm::categoryNames() const
{
    QStringList names;
    for (const TasbihCategory &category : m_categories)
        names.append(category.name);
    return names;
}

// With three categories, -1 to 2 are accepted; any other index leaves the choice as it was and
// notifies nobody.
void TasbihItemForm::setCategoryIndex(int index)
{
    // A value from QML is checked like any other input.
    if (index < -1 || index >= m_categories.size() || index == m_categoryIndex)
        return;
    m_categoryIndex = index;
    emit changed();
}

std::optional<qint64> TasbihItemForm::parseTarget(const QString &text)
{
    QString digits = text.trimmed();
    bool negative = false;
    // At most one sign is taken off: " +33 " gives 33, while "+-5" and "+ 5" still hold a
    // non-digit and fail the loop below.
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    // 9223372036854775807 converts; one more overflows, leaves ok false and gives none.
    const qint64 value = digits.toLongLong(&ok);
    // A minus sign makes any number below 1; the sign is kept out of the
    // conversion so that the 64-bit maximum itself still converts.
    if (!ok || negative || value < 1)
        return std::nullopt;
    return value;
}

QString TasbihItemForm::targetMessage(const QString &text)
{
    // Blank text is caught first because parseTarget refuses it too, and it would otherwise get
    // the message for a wrong number.
    if (text.trimmed().isEmpty())
        return QStringLiteral("Please enter target count");
    if (!parseTarget(text))
        return QStringLiteral("Please enter a valid number");
    return {};
}

// All three messages are set before the result is formed, so several bad fields show together, and
// a field that now passes loses its old message.
bool TasbihItemForm::validate()
{
    m_nameError = m_name.trimmed().isEmpty() ? QStringLiteral("Please enter a name") : QString();
    m_categoryError = m_categoryIndex < 0 ? QStringLiteral("Please select a category") : QString();
    m_targetError = targetMessage(m_targetText);
    emit changed();
    return m_nameError.isEmpty() && m_categoryError.isEmpty() && m_targetError.isEmpty();
}

// Can be called on fields that do not pass: the category id is then left unset and the target
// becomes 0. After a successful validate neither happens.
TasbihItem TasbihItemForm::record() const
{
    TasbihItem item;
    if (m_editing) {
        item.id = m_editing->id;
        item.isCustom = m_editing->isCustom;
        item.isEnabled = m_editing->isEnabled;
        item.order = m_editing->order;
    } else {
        item.isCustom = true;
        item.isEnabled = true;
        item.order = 999;
    }
    item.name = m_name.trimmed();
    item.arabicText = m_arabicText.trimmed();
    item.englishText = m_englishText.trimmed();
    if (m_categoryIndex >= 0)
        item.categoryId = m_categories[m_categoryIndex].id;
    item.targetCount = parseTarget(m_targetText).value_or(0);
    const QString description = m_description.trimmed();
    // A blank description stays absent instead of being stored as empty text.
    if (!description.isEmpty())
        item.description = description;
    return item;
}

// Not a coroutine itself: record runs before the task is made, so later typing does not reach the
// record being written.
QCoro::Task<> TasbihItemForm::write()
{
    if (m_editing)
        return update(m_repository, record());
    return addEnabled(m_repository, record(), m_clock.now().toMSecsSinceEpoch());
}

QString TasbihItemForm::errorPrefix() const
{
    return isEdit() ? QStringLiteral("Error updating tasbih: ") : QStringLiteral("Error adding tasbih: ");
}

#include "moc_tasbih_item_form.cpp"
