// The game tells the engine what it is: the names and directories stay those of Gridmere 2.
#include <gtest/gtest.h>

#include "engine/identity.hpp"
#include "model/config.hpp"

TEST(FrameIdentity, TheGamesIdentityKeepsItsNamesAndDirectories) {
    const engine::AppIdentity id = gridmere::appIdentity();
    EXPECT_EQ(id.name, "Gridmere 2");
    EXPECT_EQ(id.documentsDirectory, "gridmere2");
    EXPECT_EQ(id.temporaryPrefix, "gridmere2-");
    EXPECT_EQ(id.userAgent, "Gridmere2");
    EXPECT_EQ(id.picturePrefix, "Gridmere2_");
    EXPECT_EQ(id.adsSetting, "GRIDMERE_ADS");
    EXPECT_EQ(id.signInSetting, "GRIDMERE_SIGNIN");
    EXPECT_EQ(id.glesSetting, "GRIDMERE_GLES");
    // The engine's own defaults name no product.
    const engine::AppIdentity neutral;
    for (const std::string& s :
         {neutral.name, neutral.documentsDirectory, neutral.temporaryPrefix, neutral.userAgent,
          neutral.picturePrefix, neutral.adsSetting, neutral.signInSetting, neutral.glesSetting})
        EXPECT_EQ(s.find("ridmere"), std::string::npos) << s;
}
