/*
 * Turns backend rows for families, members and invites into small value types, and failed family
 * actions into sentences for the user. Each fromMap also checks columns it does not keep, so a
 * malformed row is refused as a whole instead of being half used. The error functions look up the
 * backend's refusal code and fall back to a generic sentence.
 */
#include "data/repositories/social/family_records.h"

#include <QHash>

#include "data/repositories/social/social_rows.h"
#include "utils/shown_name.h"

Family Family::fromMap(const QJsonObject &row)
{
    Family family;
    family.id = social_rows::requiredText(row, QStringLiteral("id"));
    // Named by whoever made it: shown as typed, in its own direction only.
    family.name = withoutDirectionControls(social_rows::requiredText(row, QStringLiteral("name")));
    family.createdAt = social_rows::requiredMoment(row, QStringLiteral("created_at"));
    // Called only for its check; the creator is not part of Family.
    social_rows::requiredText(row, QStringLiteral("created_by"));
    return family;
}

QString familyRoleText(FamilyRole role)
{
    return role == FamilyRole::admin ? QStringLiteral("FamilyRole.admin") : QStringLiteral("FamilyRole.member");
}

FamilyMember FamilyMember::fromMap(const QJsonObject &row)
{
    FamilyMember member;
    member.id = social_rows::requiredText(row, QStringLiteral("id"));
    member.userId = social_rows::requiredText(row, QStringLiteral("user_id"));
    // Only the exact text "admin" gives the admin role. Any other text, "Admin" included, reads as
    // a plain member, so an unknown role never gains rights on screen.
    member.role = social_rows::requiredText(row, QStringLiteral("role")) == QLatin1String("admin") ? FamilyRole::admin
                                                                                      : FamilyRole::member;
    // These columns are validated and dropped. A caller that needs the family or the status, as
    // getFamilyMembers does, must read it from the row itself.
    social_rows::requiredText(row, QStringLiteral("family_id"));
    social_rows::requiredText(row, QStringLiteral("status"));
    social_rows::requiredMoment(row, QStringLiteral("joined_at"));
    social_rows::checkOptionalMoment(row, QStringLiteral("removed_at"));
    return member;
}

FamilyInvite FamilyInvite::fromMap(const QJsonObject &row)
{
    FamilyInvite invite;
    invite.token = social_rows::requiredText(row, QStringLiteral("token"));
    social_rows::requiredText(row, QStringLiteral("family_id"));
    social_rows::requiredText(row, QStringLiteral("inviter_id"));
    // The key must be there: null is accepted, but a missing key is undefined, not null, and
    // throws.
    const QJsonValue inviterName = row.value(QStringLiteral("inviter_display_name"));
    if (!inviterName.isString() && !inviterName.isNull())
        throw std::invalid_argument("inviter_display_name is neither text nor null");
    social_rows::requiredMoment(row, QStringLiteral("created_at"));
    social_rows::requiredMoment(row, QStringLiteral("expires_at"));
    social_rows::checkOptionalMoment(row, QStringLiteral("consumed_at"));
    return invite;
}

QString friendlyFamilyError(std::exception_ptr error)
{
    // The keys are the backend's refusal codes and must match them letter for letter.
    // not_family_admin is also thrown by FamilyRepository itself when a rename or delete touches
    // no row.
    static const QHash<QString, QString> sentences{
        {QStringLiteral("not_family_admin"), QStringLiteral("Only an admin can do that.")},
        {QStringLiteral("cannot_demote_last_admin"), QStringLiteral("This is the only admin - promote someone else first.")},
        {QStringLiteral("cannot_remove_last_admin"), QStringLiteral("This is the only admin - promote someone else first.")},
        {QStringLiteral("cannot_leave_as_last_admin"), QStringLiteral("Promote another admin before leaving.")},
        {QStringLiteral("not_family_member"), QStringLiteral("That member is no longer in this family.")},
        {QStringLiteral("use_leave_family_instead"), QStringLiteral("Use \"Leave Family\" to remove yourself.")},
        {QStringLiteral("family_full"), QStringLiteral("This family already has the maximum of 5 members.")},
        {QStringLiteral("target_already_family_admin"),
         QStringLiteral("They're already an admin of another family. Each person can be an admin of one family at a "
                        "time.")},
    };
    return social_rows::sentenceFor(error, sentences);
}

QString createFamilyErrorMessage(std::exception_ptr error)
{
    // Only this one refusal has its own sentence when creating a family; every other error gets
    // the generic one.
    if (social_rows::refusalOf(error) == QLatin1String("already_family_admin"))
        return QStringLiteral("You already run a Family Circle. Each account can be an admin of one family at a time.");
    return social_rows::kSomethingWrong;
}
