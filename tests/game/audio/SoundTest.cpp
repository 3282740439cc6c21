// The sound player and the settings panel in the real home scene: effect names matched exactly,
// the effects switch silencing effects and the clip player, one sound player for the whole run,
// and the two switches remembered across a restart.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Services.h"
#include "engine/render/Animator.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "game/audio/Music.h"
#include "game/audio/SFXManager.h"
#include "game/audio/SettingsButtonManager.h"

using namespace engine;
using engine::testing::Harness;
using namespace Carrom;

namespace {

// Each test starts its own harness on the home scene and reads the outcome from the Audio log, the
// service calls, the stored prefs and the live music source. SetUp clears both logs after
// start-up, so what they hold later comes from the test. Effects and MusicStarts divide the audio
// log between one-shot effects and starts of the music. Tests act either directly on the sound
// player or by tapping the settings button and the panel's switches.
constexpr const char* kPanel = "/HomeCanvas/Settings";

/// One-shots asked for since the log was last cleared, by clip name.
std::vector<std::string> Effects() {
    std::vector<std::string> out;
    for (const PlayRecord& r : Audio::Log())
        if (r.oneShot) out.push_back(r.clip);
    return out;
}

// A restarted track would still report isPlaying(), so restarts are found by counting plays that
// are not one-shots and come from the AudioManager object.
int MusicStarts() {
    int n = 0;
    for (const PlayRecord& r : Audio::Log())
        if (!r.oneShot && r.source == "AudioManager") ++n;
    return n;
}

class Sound : public ::testing::Test {
protected:
    // The frame is stepped before the sound player is fetched, and the logs are cleared last, so a
    // music start during loading is not counted by MusicStarts.
    void SetUp() override {
        h = std::make_unique<Harness>();
        ASSERT_TRUE(h->ok());
        h->Step();
        sfx = SFXManager::Instance();
        ASSERT_NE(sfx, nullptr);
        Audio::ClearLog();
        Services::ClearCalls();
    }
    // Looked up afresh on each call, so it also works after a restart. Find skips inactive
    // objects, but closing the panel deactivates its Panel child and leaves this root findable.
    SettingsButtonManager* Panel() const { return h->Find(kPanel)->GetComponent<SettingsButtonManager>(); }
    // The switches' pictures; the panel may be closed (inactive), so through the panel's fields.
    std::string SfxSprite() const { return Panel()->SfxImage->sprite().assetPath; }
    std::string MusicSprite() const { return Panel()->MusicImage->sprite().assetPath; }

    std::unique_ptr<Harness> h;
    // Not owned. It belongs to the current run, so a test that calls Restart must fetch it again
    // before using it.
    SFXManager* sfx = nullptr;
};

TEST_F(Sound, NamesAreMatchedExactly) {
    struct Case {
        const char* name;
        const char* clip; // nullptr: plays nothing
    };
    // Two of the silent rows are near misses: "foul" differs from "Foul" only in case and "Fouls"
    // only by one letter, so a lookup that ignores case or matches prefixes would fail here.
    const Case cases[] = {{"HomeButton", "HomeButton"}, {"PlayButton", "PlayButton"}, {"ShopButton", "ShopButton"},
                          {"Settings", "Settings"}, {"Impact", "Impact"},
                          {"striker side impact option_new", "striker side impact option_new"}, {"Foul", "Foul"},
                          {"Victory", "Victory"}, {"foul", nullptr}, {"Fouls", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        Audio::ClearLog();
        sfx->PlaySound(c.name);
        if (c.clip) EXPECT_EQ(Effects(), std::vector<std::string>{c.clip});
        else EXPECT_TRUE(Effects().empty());
    }
}

TEST_F(Sound, EffectsNeverTouchTheMusic) {
    AudioSource* music = sfx->MusicSource();
    ASSERT_TRUE(music->isPlaying());
    // Effects need a source of their own, or StopSound below would stop the music as well.
    ASSERT_NE(sfx->audioSource.get(), music);
    sfx->PlaySound("Victory");
    sfx->PlaySound("no such sound");
    sfx->StopSound();
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(Sound, EffectsSwitchedOffSilenceEffectsAndTheClipPlayerButNotTheMusic) {
    GameObject* g = GameObject::Create("Jingle");
    g->AddComponent<AudioSource>();
    auto* player = g->AddComponent<Music>();
    // Index 0 is Victory and index 1 is Foul, so the name of the source's clip tells which
    // PlayMusic call last took effect.
    player->clips = {AudioClip::Load("Sounds/Victory"), AudioClip::Load("Sounds/Foul")};
    h->Step();

    // The clip player does not follow the music switch: with MusicPref off, PlayMusic(1) still
    // plays.
    Prefs::SetString("MusicPref", "Off");
    player->PlayMusic(1);
    EXPECT_EQ(g->GetComponent<AudioSource>()->clip->name(), "Foul");
    EXPECT_TRUE(g->GetComponent<AudioSource>()->isPlaying());
    player->PlayMusic(5); // no such clip: logged, nothing else
    Prefs::SetString("MusicPref", "On");

    sfx->PlaySound("Victory");
    // The Victory above was played with effects on. Clearing after it means the empty log expected
    // below speaks only for the calls made once they are off.
    Audio::ClearLog();
    Prefs::SetString("SfxPref", "Off");
    sfx->PlaySound("Foul");
    player->PlayMusic(0);
    EXPECT_TRUE(Audio::Log().empty());
    EXPECT_EQ(g->GetComponent<AudioSource>()->clip->name(), "Foul") << "the player was left alone";
    // The effects switch does not hold back a change of background music, which also keeps playing
    // after the change.
    sfx->ChangeBgMusic("CarromClip");
    EXPECT_EQ(sfx->MusicSource()->clip->name(), "CarromClip");
    EXPECT_TRUE(sfx->MusicSource()->isPlaying());
}

TEST_F(Sound, ChangeBgMusicKeepsTheClipForAnUnknownName) {
    sfx->ChangeBgMusic("CarromClip");
    // Differs from the current clip's name only in case, so it counts as unknown and must leave
    // the clip as it was.
    sfx->ChangeBgMusic("carromclip");
    EXPECT_EQ(sfx->MusicSource()->clip->name(), "CarromClip");
    sfx->ChangeBgMusic("PellmarClip");
    EXPECT_EQ(sfx->MusicSource()->clip->name(), "PellmarClip");
}

TEST_F(Sound, ASecondSoundPlayerIsDestroyedAndTheMusicPlaysOn) {
    // Loading the home scene again brings a second AudioManager while the first lives on in the
    // keep-alive scene. The extra frames let the newcomer be destroyed, and both scenes are then
    // searched so that a leftover in either would be counted.
    SceneManager::LoadScene(0);
    h->Step(3);
    EXPECT_EQ(SFXManager::Instance(), sfx);
    int managers = 0;
    for (GameObject* o : SceneManager::KeepAliveScene()->GetRootGameObjects())
        if (o->name() == "AudioManager") ++managers;
    for (GameObject* o : SceneManager::GetActiveScene()->GetRootGameObjects())
        if (o->name() == "AudioManager") ++managers;
    EXPECT_EQ(managers, 1);
    EXPECT_TRUE(sfx->MusicSource()->isPlaying());
    EXPECT_EQ(MusicStarts(), 0) << "the music was not restarted";
}

TEST_F(Sound, PanelOpensAndClosesOnEachClick) {
    auto* anim = h->Find(kPanel)->GetComponent<Animator>();
    ASSERT_TRUE(h->TapObject("/HomeCanvas/SettingsButton"));
    EXPECT_EQ(anim->currentState(), "SettingsOpen");
    // The animator's state changes with the tap itself, while the Panel child is checked only
    // after the animation has had 0.4 seconds to run.
    h->StepSeconds(0.4f);
    EXPECT_TRUE(h->Find(std::string(kPanel) + "/Panel")->activeSelf());
    EXPECT_EQ(Effects(), std::vector<std::string>{"Settings"});
    ASSERT_TRUE(h->TapObject("/HomeCanvas/SettingsButton"));
    EXPECT_EQ(anim->currentState(), "SettingsClose");
    h->StepSeconds(0.4f);
    EXPECT_EQ(h->Find(std::string(kPanel) + "/Panel"), nullptr) << "closed panels are inactive";
}

TEST_F(Sound, SwitchesAreStoredAndSurviveARestart) {
    const std::string sfxButton = std::string(kPanel) + "/Panel/SfxButton";
    const std::string musicButton = std::string(kPanel) + "/Panel/MusicButton";
    // Nothing is stored yet and both pictures show on, so a missing preference counts as on.
    EXPECT_FALSE(Prefs::HasKey("SfxPref"));
    EXPECT_EQ(SfxSprite(), "Sprites/UI/btn_sound_on");
    EXPECT_EQ(MusicSprite(), "Sprites/UI/btn_music_on");

    ASSERT_TRUE(h->TapObject("/HomeCanvas/SettingsButton"));
    h->StepSeconds(0.4f);
    ASSERT_TRUE(h->TapObject(sfxButton));
    EXPECT_EQ(Prefs::GetString("SfxPref"), "Off");
    EXPECT_EQ(SfxSprite(), "Sprites/UI/btn_sound_off");
    ASSERT_TRUE(h->TapObject(musicButton));
    EXPECT_EQ(Prefs::GetString("MusicPref"), "Off");
    // Switching the music off both mutes and stops it, so switching it on again has to undo both,
    // as the end of this test checks.
    EXPECT_TRUE(sfx->MusicSource()->mute());
    EXPECT_FALSE(sfx->MusicSource()->isPlaying());
    EXPECT_EQ(Services::Count("analytics", "Sfx"), 1);
    EXPECT_EQ(Services::Count("analytics", "Music"), 1);

    ASSERT_TRUE(h->Restart());
    h->Step();
    // The old pointer belongs to the run before the restart. The panel starts closed again too,
    // which is why the settings button is tapped once more below.
    sfx = SFXManager::Instance();
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(Prefs::GetString("SfxPref"), "Off");
    EXPECT_EQ(SfxSprite(), "Sprites/UI/btn_sound_off");
    EXPECT_EQ(MusicSprite(), "Sprites/UI/btn_music_off");
    EXPECT_TRUE(sfx->MusicSource()->mute());
    EXPECT_FALSE(sfx->MusicSource()->isPlaying());

    // Music back on: unmuted and playing again, stored as on.
    ASSERT_TRUE(h->TapObject("/HomeCanvas/SettingsButton"));
    h->StepSeconds(0.4f);
    ASSERT_TRUE(h->TapObject(musicButton));
    EXPECT_EQ(Prefs::GetString("MusicPref"), "On");
    EXPECT_FALSE(sfx->MusicSource()->mute());
    EXPECT_TRUE(sfx->MusicSource()->isPlaying());
    EXPECT_EQ(MusicSprite(), "Sprites/UI/btn_music_on");
}

} // namespace
