/*
 * Lets a test state a handler's expected answer in one expression and compare it with the reply
 * that came. Success, Failure and NotImplemented build the expectation, and ExpectReply checks it,
 * adding the label to each failure.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/method_codec.h"

// What a host handler should have answered.
struct ExpectedReply {
    engine::MethodResponse::Kind kind = engine::MethodResponse::Kind::Success;
    engine::EncodableValue value;
    std::string code;
    std::string message;
};

inline ExpectedReply Success(engine::EncodableValue value = {})
{
    return {engine::MethodResponse::Kind::Success, std::move(value), {}, {}};
}

inline ExpectedReply Failure(std::string code, std::string message)
{
    return {engine::MethodResponse::Kind::Error, {}, std::move(code), std::move(message)};
}

inline ExpectedReply NotImplemented() { return {engine::MethodResponse::Kind::NotImplemented, {}, {}, {}}; }

inline void ExpectReply(const std::optional<engine::MethodResponse> &reply, const ExpectedReply &expected,
                        const std::string &label)
{
    // ASSERT leaves only this function, so the calling test carries on after a missing reply.
    ASSERT_TRUE(reply.has_value()) << label << ": no reply";
    EXPECT_EQ(reply->kind(), expected.kind) << label;
    // The branch follows the actual kind; NotImplemented carries nothing further to compare.
    if (reply->isSuccess()) {
        EXPECT_EQ(reply->value(), expected.value) << label;
    }
    if (reply->isError()) {
        EXPECT_EQ(reply->error().code, expected.code) << label;
        EXPECT_EQ(reply->error().message, expected.message) << label;
        // ExpectedReply has no field for details, so an error that carries them fails.
        EXPECT_TRUE(reply->error().details.isNull()) << label;
    }
}
