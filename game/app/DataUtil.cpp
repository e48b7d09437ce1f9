/*
 * Keeps level progress in the key-value store, beside static play state that starts at zero or
 * false in each process. Star reads pass through getLevelStars, which returns at least ten
 * entries; setLevelStars relies on that when it reads the whole list, changes one entry and writes
 * it all back.
 */
#include "game/app/DataUtil.h"

#include "engine/base/Value.h"
#include "engine/platform/KeyValueStore.h"
#include "game/app/StoredKeys.h"

#include "game/services/ReadFileUtil.h"
#include <algorithm>
#include <climits>

DataUtil* DataUtil::m_pDataUtil = nullptr;

int DataUtil::iCurrentLevelId = 0;
int DataUtil::iCurrentBlood = 0;
int DataUtil::iCurrentScore = 0;
int DataUtil::iTotalCoin = 0;
int DataUtil::iHeroBodyType = 0;
bool DataUtil::bIsStart = false;
bool DataUtil::bIsShowDialog = false;
bool DataUtil::bIsShowExitDialog = false;
bool DataUtil::bIsShowBanner = false;
bool DataUtil::bIsGameMenu = false;

DataUtil* DataUtil::getInstance() {
    if (!m_pDataUtil) {
        m_pDataUtil = new DataUtil();
    }
    return m_pDataUtil;
}

engine::ValueVector DataUtil::getLevelStars() {
    engine::ValueVector stars = ReadFileUtil::getValueVectorByKey(kKeyLevelStar);
    // A stored list of 7 gets three zeros at its end; a list longer than needed is returned uncut.
    if (stars.size() < static_cast<std::size_t>(kLevelCount)) {
        stars.resize(kLevelCount, engine::Value(0));
    }
    return stars;
}

void DataUtil::setLevelStars(int level, int stars) {
    if (level < 1 || level > kLevelCount) {
        return;
    }
    engine::ValueVector list = getLevelStars();
    // Levels count from 1 and the list from 0, so level 10 goes to index 9, which the padding
    // makes sure exists.
    list[static_cast<std::size_t>(level - 1)] = engine::Value(stars);
    ReadFileUtil::setValueVectorForKey(kKeyLevelStar, list);
}

void DataUtil::addToStoredInt(const char* key, int amount) {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    // Added in long long so the sum itself cannot overflow: 2147483647 + 5 gives 2147483652, which
    // is stored as 2147483647.
    const long long sum = static_cast<long long>(store.getIntegerForKey(key)) + amount;
    store.setIntegerForKey(key, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

void DataUtil::initData() {
    ReadFileUtil::setValueVectorForKey(kKeyLevelStar,
                                       engine::ValueVector(kLevelCount, engine::Value(0)));
}
