<Tamborn>
form caption("Tamborn Pluck") size(900, 620), colour(40, 44, 52)
groupbox bounds(10, 10, 440, 190), text("Pluck"), colour(58, 64, 76) {
rslider bounds(20, 40, 90, 90), channel("cutoff"), range(300, 12000, 2600, 0.3, 1), text("Cutoff")
rslider bounds(120, 40, 90, 90), channel("resonance"), range(0, 0.9, 0.35, 1, 0.01), text("Resonance")
rslider bounds(220, 40, 90, 90), channel("release"), range(0.05, 3, 0.8, 1, 0.01), text("Release")
rslider bounds(320, 40, 90, 90), channel("gain"), range(0, 1, 0.6, 1, 0.01), text("Gain")
checkbox bounds(30, 150, 140, 25), channel("detune"), text("Detune"), value(1)
}
vslider bounds(470, 10, 50, 180), channel("brightness"), range(0, 1, 0.5, 1, 0.01), text("Bright")
encoder bounds(530, 10, 80, 80), channel("spread"), text("Spread"), increment(0.01), repeatInterval(1), min(0), max(1), value(0.2), valueTextBox(1)
xypad bounds(620, 10, 260, 200), channel("lfoRate", "lfoDepth"), rangeX(0.1, 10, 2), rangeY(0, 1, 0.3), text("LFO")
checkbox bounds(470, 220, 90, 20), channel("waveSine"), text("Sine"), radioGroup("wave"), value(1)
checkbox bounds(470, 245, 90, 20), channel("waveSaw"), text("Saw"), radioGroup("wave")
checkbox bounds(470, 270, 90, 20), channel("waveSquare"), text("Square"), radioGroup("wave")
filebutton bounds(620, 260, 120, 30), channel("sampleFile"), text("Load sample"), mode("file"), fileType("*.wav *.aif")
</Tamborn>
<CsoundSynthesizer>
<CsOptions>
-n -d -+rtmidi=NULL -M0 --midi-key-cps=4 --midi-velocity-amp=5
</CsOptions>
<CsInstruments>
; The host sets the sample rate.
ksmps = 32
nchnls = 2
0dbfs = 1

massign 0, 1

; A plucked string through a resonant low-pass filter, with a second, detuned voice.
instr 1
    icps = p4
    iamp = p5
    irelease chnget "release"
    kcutoff chnget "cutoff"
    kresonance chnget "resonance"
    kgain chnget "gain"
    kdetune chnget "detune"

    kenv madsr 0.002, 0.3, 0.5, irelease
    apluck pluck iamp, icps, icps, 0, 1
    asaw vco2 iamp * 0.4, icps * (1 + 0.004 * kdetune)
    afiltered moogladder apluck + asaw, kcutoff * (0.5 + kenv), kresonance
    aout = afiltered * kenv * kgain
    outs aout, aout
endin
</CsInstruments>
<CsScore>
f0 z
</CsScore>
</CsoundSynthesizer>
