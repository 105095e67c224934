// TSignalOSMixer: the line tree of a card's mixer, built from its simple
// elements, and the reading and setting of a line's volume, mute and
// selection; the SigMixer unit's class registration.
// Tested by: signal/tests/SigMixerTest.cpp.
#include "signal/audio/SigMixer.h"

#include <algorithm>

#include "platform/classlib/ClassRegistry.h"

namespace sig {

// --- the line tree -----------------------------------------------------------

const TMixerControl* TMixerControls::Items(std::int32_t Index) const {
  // An index outside 0..Count()-1 gives nullptr rather than failing, so FindLine and FindLineById
  // can treat a missing destination or connection as "no such line".
  if (Index < 0 || Index >= Count()) return nullptr;
  return &FItems[static_cast<std::size_t>(Index)];
}

const TMixerConnection* TMixerConnections::Items(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<std::size_t>(Index)].get();
}

// Each connection lives in its own heap block, so the reference returned here stays valid when
// later Adds grow the vector. BuildDestinations relies on this: it keeps a connection reference
// while more connections are added.
TMixerConnection& TMixerConnections::Add(TMixerLine Line) {
  FItems.push_back(std::make_unique<TMixerConnection>(std::move(Line)));
  return *FItems.back();
}

const TMixerDestination* TMixerDestinations::Items(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<std::size_t>(Index)].get();
}

// Destinations are heap-held for the same reason. The `destination` reference in BuildDestinations
// stays valid across the second destination's Add.
TMixerDestination& TMixerDestinations::Add(TMixerLine Line) {
  FItems.push_back(std::make_unique<TMixerDestination>(std::move(Line)));
  return *FItems.back();
}

// --- TSignalOSMixer ------------------------------------------------------------

const classlib::TClassInfo& TSignalOSMixer::StaticClassInfo() {
  // Only MixerId has a setter. The other properties pass nullptr and are read-only through the
  // registry.
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalOSMixer>("TSignalOSMixer", classlib::TComponent::StaticClassInfo())
          .Property("MixerId", &TSignalOSMixer::MixerId, &TSignalOSMixer::SetMixerId)
          .Property("ProductName", &TSignalOSMixer::ProductName, nullptr)
          .Property("Manufacturer", &TSignalOSMixer::Manufacturer, nullptr)
          .Property("DriverVersion", &TSignalOSMixer::DriverVersion, nullptr)
          .TypeName("Cardinal")
          .Property("ProductId", &TSignalOSMixer::ProductId, nullptr)
          .TypeName("Word")
          .Property("NumberOfLine", &TSignalOSMixer::NumberOfLine, nullptr)
          .Creatable()
          .Build();
  return info;
}

TSignalOSMixer::TSignalOSMixer(classlib::TComponent* AOwner) : classlib::TComponent(AOwner) {
  // The card count is taken once, here. SetMixerId rejects any number that is not below it.
  FNumDevs = audio::AudioSystem()->MixerCount();
  // With no cards, no card is opened, MixerId stays -1 and the tree stays empty.
  if (FNumDevs > 0) SetMixerId(0);
}

TSignalOSMixer::~TSignalOSMixer() { CloseCard(); }

void TSignalOSMixer::SetMixerId(std::int32_t Value) {
  // This check comes before CloseCard, so an out-of-range number leaves the current card open and
  // its tree intact.
  if (Value < 0 || Value >= FNumDevs) return;
  // The old card is closed before the new one is opened. If the open throws, the object is left
  // with no card, MixerId -1 and an empty tree, not with the old card's state.
  CloseCard();
  try {
    FCard = audio::AudioSystem()->OpenMixer(Value);
  } catch (const audio::EAudioError&) {
    // A card that cannot be opened is no card: MixerId stays -1.
    return;
  }
  FMixerId = Value;
  FProductName = FCard->Name();
  // An empty driver name is reported as "Unknown".
  FManufacturer = FCard->Driver().empty() ? "Unknown" : FCard->Driver();
  // The tree, and FPlaces with it, is complete before the change callback is set and the card is
  // watched. CardChanged walks FDestinations.
  BuildDestinations();
  // The callback captures this. CloseCard removes it before the card is released, and the
  // destructor goes through CloseCard.
  FCard->SetOnChange([this](std::int32_t Element, bool InfoChanged) { CardChanged(Element, InfoChanged); });
  if (const auto events = audio::AudioEventSource()) events->Watch(FCard);
}

void TSignalOSMixer::CloseCard() {
  if (FCard) {
    // The card is unwatched and its callback cleared while FCard still holds it. Only after that
    // is the pointer dropped.
    if (const auto events = audio::AudioEventSource()) events->Unwatch(*FCard);
    FCard->SetOnChange(nullptr);
    FCard.reset();
  }
  FMixerId = -1;
  FProductName.clear();
  FManufacturer.clear();
  // FPlaces is cleared together with the tree because control ids index it. A newly opened card
  // numbers its controls from 0 again.
  FDestinations = TMixerDestinations();
  FPlaces.clear();
}

std::int32_t TSignalOSMixer::AddControl(TMixerControls& Controls, TMixerControl Control, TControlPlace Place) {
  // Control ids are numbered across the whole card in build order, not per line. Example: an
  // element with a volume and a mute gets ids 0 and 1, and the next element's volume gets 2. The
  // id is also this control's index into FPlaces.
  Control.ControlId = static_cast<std::int32_t>(FPlaces.size());
  FPlaces.push_back(Place);
  Controls.Add(std::move(Control));
  // Returns the line's control count after the add, not the new control id.
  return Controls.Count();
}

// Line ids run in build order: Playback, its sources, then Capture, then its sources. Example:
// element A has both sides and element B is playback only. Then Playback is 0, A is 1, B is 2,
// Capture is 3 and A's recording line is 4.
void TSignalOSMixer::BuildDestinations() {
  const std::vector<audio::TMixerElement>& elements = FCard->Elements();
  std::int32_t lineId = 0;
  for (std::int32_t d = 0; d < 2; ++d) {
    const bool capture = d == 1;
    TMixerLine destinationLine;
    destinationLine.LineId = lineId++;
    destinationLine.Destination = d;
    destinationLine.Name = capture ? "Capture" : "Playback";
    TMixerDestination& destination = FDestinations.Add(destinationLine);
    std::vector<TMixerListItem> sources;
    bool exclusive = true;
    for (std::size_t e = 0; e < elements.size(); ++e) {
      const audio::TMixerElement& element = elements[e];
      const audio::TMixerElement::TSide& side = capture ? element.Capture : element.Playback;
      // An element with no channels on this side is not a source of this destination.
      if (side.Channels <= 0) continue;
      TMixerLine line;
      line.LineId = lineId++;
      line.Destination = d;
      // Source is the line's position among its destination's connections, before it is added.
      line.Source = destination.Connections().Count();
      line.Channels = side.Channels;
      line.Name = element.Name;
      line.Element = static_cast<std::int32_t>(e);
      line.Capture = capture;
      TMixerConnection& connection = destination.Connections().Add(line);
      const TControlPlace place{line.Element, capture, side.Channels};
      if (side.HasVolume) {
        TMixerControl volume;
        volume.ControlType = mctVolume;
        // A volume is uniform when its channels are joined or when it is mono. A mute below is
        // uniform only when mono.
        volume.Uniform = side.Joined || side.Channels == 1;
        volume.Minimum = side.Minimum;
        volume.Maximum = side.Maximum;
        volume.Name = element.Name + " Volume";
        AddControl(connection.Controls(), volume, place);
      }
      // Only playback switches become mutes. Recording switches become items of the selection list
      // instead.
      if (side.HasSwitch && !capture) {
        TMixerControl mute;
        mute.ControlType = mctMute;
        mute.Uniform = side.Channels == 1;
        mute.Maximum = 1;
        mute.Name = element.Name + " Mute";
        AddControl(connection.Controls(), mute, place);
      }
      if (side.HasSwitch && capture) {
        sources.push_back({line.LineId, element.Name});
        // One element that is not exclusive turns the whole list into a mixer.
        exclusive = exclusive && element.CaptureExclusive;
      }
      connection.Line().ControlCount = connection.Controls().Count();
      // The destination's channel count is the largest channel count among its sources.
      destination.Line().Channels = std::max(destination.Line().Channels, side.Channels);
    }
    // Only recording switches add items, so only Capture can get a list, and only when at least
    // one of its sources has a switch.
    if (!sources.empty()) {
      TMixerControl list;
      list.ControlType = exclusive ? mctMux : mctMixer;
      list.Uniform = true;
      list.Multiple = true;
      list.Maximum = 1;
      list.Name = "Capture Source";
      list.Items = std::move(sources);
      // The list's place is never used for its values. ReadValues and WriteValues reach each
      // item's element through its line.
      AddControl(destination.Controls(), list, TControlPlace{-1, true, 1});
    }
    destination.Line().Connections = destination.Connections().Count();
    destination.Line().ControlCount = destination.Controls().Count();
  }
}

const TMixerLine* TSignalOSMixer::FindLine(std::int32_t Destination, std::int32_t Connection,
                                           const TMixerControls** Controls) const {
  const TMixerDestination* destination = FDestinations.Items(Destination);
  if (destination == nullptr) return nullptr;
  // Connection -1 selects the destination's own line and controls.
  if (Connection == -1) {
    *Controls = &destination->Controls();
    return &destination->Line();
  }
  const TMixerConnection* connection = destination->Connections().Items(Connection);
  if (connection == nullptr) return nullptr;
  *Controls = &connection->Controls();
  return &connection->Line();
}

// Only source lines are searched; a destination's line id is never found here.
const TMixerLine* TSignalOSMixer::FindLineById(std::int32_t LineId) const {
  for (std::int32_t d = 0; d < FDestinations.Count(); ++d) {
    const TMixerDestination* destination = FDestinations.Items(d);
    for (std::int32_t c = 0; c < destination->Connections().Count(); ++c)
      if (destination->Connections().Items(c)->Line().LineId == LineId) return &destination->Connections().Items(c)->Line();
  }
  return nullptr;
}

std::vector<std::int32_t> TSignalOSMixer::ReadValues(const TMixerControl& Control) {
  // ControlId must be an id handed out by AddControl for the current card.
  const TControlPlace& place = FPlaces[static_cast<std::size_t>(Control.ControlId)];
  std::vector<std::int32_t> values;
  switch (Control.ControlType) {
    case mctVolume:
      values = FCard->Volume(place.Element, place.Capture);
      break;
    case mctMute:
      // A mute is the inverse of the switch: switch on reads as 0 (not muted), switch off as 1.
      for (const bool on : FCard->Switch(place.Element, place.Capture)) values.push_back(on ? 0 : 1);
      break;
    case mctMux:
    case mctMixer:
      for (const TMixerListItem& item : Control.Items) {
        const TMixerLine* line = FindLineById(item.LineId);
        // An item reads as selected from channel 0 of its element's recording switch. The early
        // return gives one value per item, untouched by the Uniform truncation below.
        const std::vector<bool> on = FCard->Switch(line->Element, true);
        values.push_back(!on.empty() && on[0] ? 1 : 0);
      }
      return values;
  }
  // An empty read becomes {0}, so callers can always read values[0].
  if (values.empty()) values.push_back(0);
  if (Control.Uniform) values.resize(1);
  return values;
}

void TSignalOSMixer::WriteValues(const TMixerControl& Control, const std::vector<std::int32_t>& Values) {
  const TControlPlace& place = FPlaces[static_cast<std::size_t>(Control.ControlId)];
  const auto channels = static_cast<std::size_t>(place.Channels);
  // An index past the end of Values takes the last value. Example: Values {5} for two channels
  // gives {5, 5}.
  const auto value = [&](std::size_t i) { return Values[std::min(i, Values.size() - 1)]; };
  switch (Control.ControlType) {
    case mctVolume: {
      std::vector<std::int32_t> volume(channels);
      // A uniform control takes Values[0] for every channel. Otherwise channel i takes Values[i].
      // Example: {left, right} from SetLineControl on three channels gives left, right, right.
      for (std::size_t i = 0; i < channels; ++i) volume[i] = value(Control.Uniform ? 0 : i);
      FCard->SetVolume(place.Element, place.Capture, volume);
      break;
    }
    case mctMute: {
      std::vector<bool> on(channels);
      // Mute 0 turns the switch on; any other value turns it off.
      for (std::size_t i = 0; i < channels; ++i) on[i] = value(Control.Uniform ? 0 : i) == 0;
      FCard->SetSwitch(place.Element, place.Capture, on);
      break;
    }
    case mctMux:
    case mctMixer:
      // Only items that have a value are written; later items keep their current state.
      for (std::size_t i = 0; i < Control.Items.size() && i < Values.size(); ++i) {
        const TMixerLine* line = FindLineById(Control.Items[i].LineId);
        // Every channel of the item's recording switch gets the same state.
        FCard->SetSwitch(line->Element, true, std::vector<bool>(static_cast<std::size_t>(line->Channels), Values[i] != 0));
      }
      break;
  }
}

bool TSignalOSMixer::GetLineState(std::int32_t Destination, std::int32_t Connection, bool& HasSelect,
                                  bool& MuteDisabled, bool& VolumeDisabled, bool& StereoVolume, std::int32_t& Mute,
                                  std::int32_t& VolumeRight, std::int32_t& VolumeLeft) {
  // The outputs are reset before the lookup, so they are defined even when false is returned.
  HasSelect = false;
  MuteDisabled = true;
  VolumeDisabled = true;
  StereoVolume = false;
  Mute = -1;
  VolumeRight = -1;
  VolumeLeft = -1;
  const TMixerControls* controls = nullptr;
  const TMixerLine* line = FindLine(Destination, Connection, &controls);
  if (line == nullptr) return false;
  bool volumeFound = false;
  bool muteFound = false;
  // Lists (Multiple) are skipped. The first volume and the first mute win, and the scan stops once
  // both are found.
  for (std::int32_t i = 0; i < controls->Count() && !(volumeFound && muteFound); ++i) {
    const TMixerControl& control = *controls->Items(i);
    if (control.Multiple) continue;
    if (control.ControlType == mctVolume && !volumeFound) {
      const std::vector<std::int32_t> values = ReadValues(control);
      VolumeDisabled = control.Disabled;
      VolumeLeft = values[0];
      // Stereo means ReadValues returned two or more values, which needs a non-uniform control.
      StereoVolume = values.size() >= 2;
      VolumeRight = StereoVolume ? values[1] : values[0];
      volumeFound = true;
    } else if (control.ControlType == mctMute && !muteFound) {
      MuteDisabled = control.Disabled;
      Mute = ReadValues(control)[0] != 0 ? 1 : 0;
      muteFound = true;
    }
  }
  // A destination line, or a line that has its own mute, is done. A recording source without a
  // mute falls through and reports its selection instead.
  if (muteFound || Connection == -1) return true;
  const TMixerControls& lists = FDestinations.Items(Destination)->Controls();
  for (std::int32_t i = 0; i < lists.Count(); ++i) {
    const TMixerControl& list = *lists.Items(i);
    if (list.ControlType != mctMux && list.ControlType != mctMixer) continue;
    for (std::size_t item = 0; item < list.Items.size(); ++item) {
      if (list.Items[item].LineId != line->LineId) continue;
      Mute = ReadValues(list)[item];
      MuteDisabled = list.Disabled;
      HasSelect = true;
      return true;
    }
  }
  return true;
}

bool TSignalOSMixer::SetLineControl(std::int32_t Destination, std::int32_t Connection, std::int32_t Mute,
                                    std::int32_t VolumeRight, std::int32_t VolumeLeft) {
  const TMixerControls* controls = nullptr;
  const TMixerLine* line = FindLine(Destination, Connection, &controls);
  if (line == nullptr) return false;
  // Right follows left when not given. If VolumeLeft is -1, no volume is written, even with
  // VolumeRight set.
  if (VolumeRight == -1) VolumeRight = VolumeLeft;
  bool volumeSet = false;
  bool muteSet = false;
  for (std::int32_t i = 0; i < controls->Count(); ++i) {
    const TMixerControl& control = *controls->Items(i);
    if (control.ControlType == mctVolume && !volumeSet && VolumeLeft != -1) {
      WriteValues(control, {VolumeLeft, VolumeRight});
      volumeSet = true;
    } else if (control.ControlType == mctMute && !muteSet && Mute != -1) {
      WriteValues(control, {Mute});
      muteSet = true;
    }
  }
  // -1 leaves the selection alone, as it leaves a mute alone.
  if (muteSet || Connection == -1 || Mute == -1) return true;
  const TMixerControls& lists = FDestinations.Items(Destination)->Controls();
  for (std::int32_t i = 0; i < lists.Count(); ++i) {
    const TMixerControl& list = *lists.Items(i);
    if (list.ControlType != mctMux && list.ControlType != mctMixer) continue;
    // The current selection is read so a mixer keeps the other sources' state. A multiplexer is
    // cleared first, so selecting one item deselects the rest. Example: items A (selected) and B;
    // Mute 1 for B writes {0, 1}.
    std::vector<std::int32_t> values = ReadValues(list);
    if (list.ControlType == mctMux) std::fill(values.begin(), values.end(), 0);
    for (std::size_t item = 0; item < list.Items.size(); ++item) {
      if (list.Items[item].LineId != line->LineId) continue;
      values[item] = Mute;
      WriteValues(list, values);
    }
    // Only the first list on the destination is considered.
    break;
  }
  return true;
}

// Each source line built from Element is reported. An element with both sides yields events for
// its playback and its recording line.
void TSignalOSMixer::CardChanged(std::int32_t Element, bool InfoChanged) {
  for (std::int32_t d = 0; d < FDestinations.Count(); ++d) {
    const TMixerDestination& destination = *FDestinations.Items(d);
    for (std::int32_t c = 0; c < destination.Connections().Count(); ++c) {
      const TMixerConnection& connection = *destination.Connections().Items(c);
      if (connection.Line().Element != Element) continue;
      // An info change reports only the line. A value change reports each of the line's controls
      // and each destination list that has the line as an item.
      if (InfoChanged) {
        if (FOnLineChange) FOnLineChange(this, FMixerId, connection.Line().LineId);
        continue;
      }
      if (!FOnControlChange) continue;
      for (std::int32_t i = 0; i < connection.Controls().Count(); ++i)
        FOnControlChange(this, FMixerId, connection.Controls().Items(i)->ControlId);
      for (std::int32_t i = 0; i < destination.Controls().Count(); ++i) {
        const TMixerControl& list = *destination.Controls().Items(i);
        for (const TMixerListItem& item : list.Items)
          if (item.LineId == connection.Line().LineId) FOnControlChange(this, FMixerId, list.ControlId);
      }
    }
  }
}

// --- the unit's registration -------------------------------------------------

void RegisterSigMixerClasses() { classlib::RegisterClasses({&TSignalOSMixer::StaticClassInfo()}); }

void UnregisterSigMixerClasses() { classlib::UnRegisterClass(TSignalOSMixer::StaticClassInfo()); }

}  // namespace sig
