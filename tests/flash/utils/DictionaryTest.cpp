/*
 * Checks how Dictionary matches keys, what it keeps alive and how it behaves after many removals.
 * Objects are matched by identity and other keys by their text, while keys() lists the live
 * entries in insertion order. The weak-key test relies on scope: its key objects die at the end of
 * an inner block, and the checks follow after it.
 */
#include <gtest/gtest.h>

#include "flash/core/Object.h"
#include "flash/utils/Dictionary.h"

using flash::Value;
using flash::utils::Dictionary;

TEST(Dictionary, ObjectsByIdentityOtherKeysByText) {
    auto dict = flash::create<Dictionary>();
    auto a = flash::newObject(), b = flash::newObject();  // same text form, different identity
    dict->set(Value(a), Value(1));
    dict->set(Value(b), Value(2));
    dict->set(Value(1), Value(u"one"));
    dict->set(Value(u"1"), Value(u"uno"));  // the same key as 1
    dict->set(Value(), Value(u"undef"));
    EXPECT_EQ(dict->get(Value(a)).toInt32(), 1);
    EXPECT_EQ(dict->get(Value(b)).toInt32(), 2);
    EXPECT_EQ(dict->get(Value(1.0)).toString(), u"uno");
    EXPECT_EQ(dict->getProperty(u"1").toString(), u"uno");
    EXPECT_EQ(dict->get(Value(u"undefined")).toString(), u"undef");
    EXPECT_TRUE(dict->get(Value(flash::newObject())).isUndefined());
    // Five calls to set but four entries, because 1 and "1" share one.
    EXPECT_EQ(dict->size(), 4u);

    EXPECT_TRUE(dict->remove(Value(a)));
    EXPECT_FALSE(dict->remove(Value(a)));
    EXPECT_FALSE(dict->has(Value(a)));
    const auto keys = dict->keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].objectPtr(), b.get());  // insertion order, the key as given
    EXPECT_EQ(keys[1].toString(), u"1");
    dict->clear();
    EXPECT_EQ(dict->size(), 0u);
    EXPECT_TRUE(dict->keys().empty());
}

TEST(Dictionary, StrongKeysKeepTheirObjectsAndWeakKeysDoNot) {
    auto strong = flash::create<Dictionary>(false);
    auto weak = flash::create<Dictionary>(true);
    std::weak_ptr<flash::Object> heldByStrong, heldByWeak;
    {
        // These are the only strong references outside the dictionaries, so leaving the block
        // shows which dictionary holds its key.
        auto k1 = flash::newObject(), k2 = flash::newObject();
        heldByStrong = k1;
        heldByWeak = k2;
        strong->set(Value(k1), Value(1));
        weak->set(Value(k2), Value(2));
        EXPECT_EQ(weak->get(Value(k2)).toInt32(), 2);
    }
    EXPECT_FALSE(heldByStrong.expired());
    EXPECT_TRUE(heldByWeak.expired());
    // An entry whose key has died no longer counts, though nobody removed it.
    EXPECT_EQ(weak->size(), 0u);
    EXPECT_TRUE(weak->keys().empty());
    // A new object may take the dead key's address: it must not see the old entry.
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(weak->get(Value(flash::newObject())).isUndefined());
}

TEST(Dictionary, ManyRemovalsKeepLookupsRight) {
    auto dict = flash::create<Dictionary>();
    std::vector<std::shared_ptr<flash::Object>> keys;
    for (int i = 0; i < 1000; ++i) {
        keys.push_back(flash::newObject());
        dict->set(Value(keys.back()), Value(i));
    }
    // Removes the even positions, leaving holes all through the insertion order; the odd keys must
    // still find their own values.
    for (int i = 0; i < 1000; i += 2) dict->remove(Value(keys[i]));
    EXPECT_EQ(dict->size(), 500u);
    for (int i = 0; i < 1000; ++i) {
        const Value v = dict->get(Value(keys[i]));
        if (i % 2) EXPECT_EQ(v.toInt32(), i);
        else EXPECT_TRUE(v.isUndefined());
    }
    // Position 0 was removed, so the first live key is the one at position 1.
    EXPECT_EQ(dict->keys().front().objectPtr(), keys[1].get());
}
