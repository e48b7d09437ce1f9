#include "game/app/DataUtil.h"

#include "engine/base/Value.h"
#include "game/app/StoredKeys.h"
#include "game/services/ReadFileUtil.h"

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

void DataUtil::initData() {
    ReadFileUtil::setValueVectorForKey(kKeyLevelStar,
                                       engine::ValueVector(kLevelCount, engine::Value(0)));
}
