/*
 * Turns backend JSON rows into buddy records, passing each expected column through the social_rows
 * helpers so that a malformed row is refused instead of giving a half-filled record.
 */
#include "data/repositories/social/buddy_records.h"

#include "data/repositories/social/social_rows.h"


BuddyLink BuddyLink::fromMap(const QJsonObject &row)
{
    BuddyLink link;
    link.id = social_rows::requiredText(row, QStringLiteral("id"));
    link.userAId = social_rows::requiredText(row, QStringLiteral("user_a_id"));
    link.userBId = social_rows::requiredText(row, QStringLiteral("user_b_id"));
    link.createdAt = social_rows::requiredMoment(row, QStringLiteral("created_at"));
    // Status and revoked_at are read for their checks alone; BuddyLink has no field to hold them.
    social_rows::requiredText(row, QStringLiteral("status"));
    social_rows::checkOptionalMoment(row, QStringLiteral("revoked_at"));
    return link;
}

BuddyInvite BuddyInvite::fromMap(const QJsonObject &row)
{
    BuddyInvite invite;
    invite.token = social_rows::requiredText(row, QStringLiteral("token"));
    // Only the presence of the inviter is checked here; createInvite compares it with the
    // signed-in user.
    social_rows::requiredText(row, QStringLiteral("inviter_id"));
    social_rows::requiredMoment(row, QStringLiteral("created_at"));
    social_rows::requiredMoment(row, QStringLiteral("expires_at"));
    social_rows::checkOptionalMoment(row, QStringLiteral("consumed_at"));
    return invite;
}
