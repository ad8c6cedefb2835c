// SPDX-License-Identifier: MIT
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>

#include "engine/core/backend.h"
#include "platform/asset_library.h"
#include "platform/audio_listener.h"
#include "platform/audio_source.h"
#include "platform/world.h"

namespace rh {

namespace {

// Synthesised clips are the same every time: each is made once per process, silent or sounding.
// Nothing is made when a clip is loaded: a world with a real audio device starts making the clips its
// scenes name on other threads (warm), and a clip is waited for only when it is first played; a
// silent world (headless) never renders samples at all, only each clip's length.
class SynthCache {
 public:
  static SynthCache& get() {
    static SynthCache cache;
    return cache;
  }
  void setWarm(bool warm) { warm_ = warm; }
  void prefetch(const std::string& name) {
    if (warm_) (void)future(name, false);
  }
  AudioClipPtr clip(const std::string& name, bool silent) { return future(name, silent).get(); }
  // A sounding clip still being made on another thread (a silent one is made when asked for).
  bool pending(const std::string& name, bool silent) {
    if (silent) return false;
    return future(name, false).wait_for(std::chrono::seconds(0)) == std::future_status::timeout;
  }

 private:
  std::shared_future<AudioClipPtr> future(const std::string& name, bool silent) {
    std::lock_guard lock(m_);
    auto key = std::make_pair(name, silent);
    auto it = clips_.find(key);
    if (it != clips_.end()) return it->second;
    auto make = [name, silent]() -> AudioClipPtr {
      auto data = synthClip(name, silent);
      return data ? std::make_shared<const AudioClipData>(std::move(*data)) : nullptr;
    };
    // Made when first asked for where there is one thread only (the browser), else beforehand.
    auto f = std::async(silent || !backendHasThreads() ? std::launch::deferred : std::launch::async, make).share();
    clips_.emplace(key, f);
    return f;
  }
  std::mutex m_;
  std::map<std::pair<std::string, bool>, std::shared_future<AudioClipPtr>> clips_;
  std::atomic<bool> warm_{false};
};

bool isSynthName(std::string_view name) {
  const auto& names = synthNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

const bool kClipMaker = [] {
  AssetLibrary::registerClipMaker([](std::string_view source, AudioClip&) {
    if (source.rfind("synth:", 0) != 0) return true;  // WAV: decoded when first played (see below)
    std::string name(source.substr(6));
    if (!isSynthName(name)) return false;
    SynthCache::get().prefetch(name);
    return true;
  });
  return true;
}();
}  // namespace

AudioClipPtr clipData(const AudioClip& clip) { return std::static_pointer_cast<const AudioClipData>(clip.data); }

static RegisterSystem<AudioSystem> registration(40);

AudioSystem::AudioSystem(World& world) : System(world), mixer_(&world.log()) {
  (void)kClipMaker;
  silent_ = world.options().headless;
  if (silent_) mixer_.openSilent();
  else mixer_.open();
  SynthCache::get().setWarm(!silent_);
}

AudioSystem::~AudioSystem() { mixer_.close(); }

void AudioSystem::add(AudioSource& source) { sources_.emplace_back(&source); }

void AudioSystem::release(AudioSource& source) {
  if (source.voice) mixer_.stop(source.voice);
  source.voice = 0;
}

void AudioSystem::animatePhase() {
  World& w = world();
  AudioListener& l = w.audioListener();
  mixer_.setListenerVolume(l.volume());
  mixer_.setPaused(l.paused());
  // Clips are made or decoded the first time they are needed.
  auto ensure = [&](AudioClip& c) -> AudioClipPtr {
    if (!c.data && c.source.rfind("synth:", 0) == 0) {
      if (AudioClipPtr d = SynthCache::get().clip(c.source.substr(6), silent_)) {
        c.length = static_cast<float>(d->lengthSeconds());
        c.data = std::const_pointer_cast<AudioClipData>(d);
      }
    } else if (!c.data) {
      std::string err;
      if (auto d = loadWavClip(w.contentDir() + "/" + c.source, &err)) {
        c.length = static_cast<float>(d->lengthSeconds());
        c.data = std::make_shared<AudioClipData>(std::move(*d));
      } else {
        w.log().error(err);
        c.source = "synth:missing";  // report once
      }
    }
    return clipData(c);
  };
  std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
  for (const Handle<AudioSource>& h : sources_) {
    AudioSource& s = *h.get();
    float vol = s.mute ? 0.0f : s.volume * (s.music ? l.musicVolume() : l.soundVolume());
    // A clip still being made starts in the first frame after it is ready, rather than holding up
    // this one (the menu music takes longer to make than the menu takes to load).
    if (s.wantsRestart && s.clip && !s.clip->data && s.clip->source.rfind("synth:", 0) == 0 &&
        SynthCache::get().pending(s.clip->source.substr(6), silent_))
      continue;
    if (s.wantsRestart) {
      s.wantsRestart = false;
      if (s.voice) mixer_.stop(s.voice);
      s.voice = 0;
      if (s.clip) {
        if (AudioClipPtr d = ensure(*s.clip)) s.voice = mixer_.play(d, vol, s.pitch, s.loop);
      }
    }
    if (s.voice) {
      if (!s.isPlaying()) {
        mixer_.stop(s.voice);
        s.voice = 0;
      } else if (!mixer_.isPlaying(s.voice)) {
        s.voice = 0;
        s.markEnded();
      } else {
        mixer_.setVolume(s.voice, vol);
        mixer_.setPitch(s.voice, s.pitch);
        if (auto t = mixer_.playbackTime(s.voice)) s.setTime(static_cast<float>(*t));
      }
    } else if (s.isPlaying() && s.clip && !s.clip->data) {
      s.markEnded();  // nothing to play
    }
    for (auto& o : s.pendingOneShots)
      if (AudioClipPtr d = o.clip ? ensure(*o.clip) : nullptr) mixer_.playOneShot(d, o.volume * vol);
    s.pendingOneShots.clear();
  }
  if (mixer_.mode() != AudioMixer::Mode::Device) mixer_.advance(w.time().unscaledDeltaTime());
}

}  // namespace rh
