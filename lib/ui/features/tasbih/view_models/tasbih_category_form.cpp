/*
 * Backs the dialog that adds or edits a tasbih category. The constructor copies an edited category
 * into the fields, validate checks the name, and write builds a category from the trimmed fields
 * for addCategory or updateCategory. Both helpers read the stored list, change it and save it back
 * whole.
 */
#include "ui/features/tasbih/view_models/tasbih_category_form.h"

#include <algorithm>

#include "data/repositories/tasbih_repository.h"

namespace {

QCoro::Task<> addCategory(std::shared_ptr<TasbihRepository> repository, TasbihCategory category, qint64 nowMs)
{
    QList<TasbihCategory> categories = co_await repository->getCategories();
    QStringList taken;
    // Stored orders 1, 4 and 2 give the new category 5; gaps are not filled.
    qint64 highest = 0;
    for (const TasbihCategory &stored : categories) {
        taken.append(stored.id);
        highest = std::max(highest, stored.order);
    }
    category.order = categories.isEmpty() ? 1 : highest + 1;
    category.id = TasbihForm::freshId(nowMs, taken);
    categories.append(category);
    co_await repository->saveCategories(std::move(categories));
}

QCoro::Task<> updateCategory(std::shared_ptr<TasbihRepository> repository, TasbihCategory category)
{
    QList<TasbihCategory> categories = co_await repository->getCategories();
    for (TasbihCategory &stored : categories) {
        // An id that is no longer stored matches nothing, and the list is saved as it was read.
        if (stored.id == category.id)
            stored = category;
    }
    co_await repository->saveCategories(std::move(categories));
}

} // namespace

TasbihCategoryForm::TasbihCategoryForm(std::shared_ptr<TasbihRepository> repository, std::shared_ptr<Haptics> haptics,
                                       const Clock &clock, std::optional<TasbihCategory> editing, QObject *parent)
    : TasbihForm(std::move(repository), std::move(haptics), clock, editing.has_value(), parent),
      m_editing(std::move(editing))
{
    // With nothing to edit, the name and description stay empty and the icon stays the first
    // choice.
    if (!m_editing)
        return;
    m_name = m_editing->name;
    m_description = m_editing->description;
    m_icon = m_editing->icon;
}

QString TasbihCategoryForm::title() const
{
    return isEdit() ? QStringLiteral("Edit Category") : QStringLiteral("Add New Category");
}

QString TasbihCategoryForm::mainLabel() const { return isEdit() ? QStringLiteral("Save") : QStringLiteral("Add"); }

void TasbihCategoryForm::setIconIndex(int index)
{
    if (index < 0 || index >= tasbihIconChoices().size())
        return;
    assign(m_icon, tasbihIconChoices()[index].key);
}

bool TasbihCategoryForm::validate()
{
    // A name of spaces only counts as empty, and a valid name clears an earlier error.
    m_nameError = m_name.trimmed().isEmpty() ? QStringLiteral("Please enter a category name") : QString();
    emit changed();
    return m_nameError.isEmpty();
}

QCoro::Task<> TasbihCategoryForm::write()
{
    TasbihCategory category;
    category.name = m_name.trimmed();
    category.description = m_description.trimmed();
    category.icon = m_icon;
    // The helpers take the repository and the category by value, so the returned task does not
    // depend on this form's members while it runs.
    if (!m_editing)
        return addCategory(m_repository, category, m_clock.now().toMSecsSinceEpoch());
    category.id = m_editing->id;
    category.order = m_editing->order;
    return updateCategory(m_repository, category);
}

QString TasbihCategoryForm::errorPrefix() const
{
    return isEdit() ? QStringLiteral("Error updating category: ") : QStringLiteral("Error adding category: ");
}

#include "moc_tasbih_category_form.cpp"
