<Tamborn>
form caption("Tamborn Media") size(520, 400), colour(40, 44, 52), guiMode("queue")
label bounds(10, 8, 500, 18), text("Play the keys - the display shows the spectrum and the view the wavetable"), fontColour(220, 220, 220)
signaldisplay bounds(10, 30, 500, 140), signalVariable("aOut"), displayType("spectroscope"), colour(120, 220, 160), backgroundColour(20, 22, 26), fontColour(200, 200, 200), zoom(0)
soundfiler bounds(10, 180, 500, 110), tableNumber(1), channel("regionStart", "regionLength"), colour(150, 180, 255), tableBackgroundColour(20, 22, 26)
keyboard bounds(10, 300, 500, 90), value(48)
</Tamborn>
<CsoundSynthesizer>
<CsOptions>
-n -d -m0 --displays -+rtmidi=NULL -M0 --midi-key-cps=4 --midi-velocity-amp=5
</CsOptions>
<CsInstruments>
; The host sets the sample rate.
ksmps = 32
nchnls = 2
0dbfs = 1

massign 0, 1

; The wavetable the sound-file view shows; its selected region is the part that is played.
giWave ftgen 1, 0, 4096, 10, 1, 0.5, 0.33, 0.25, 0.2, 0.16

instr 1
    icps = p4
    iamp = p5
    kstart chnget "regionStart"
    klength chnget "regionLength"
    ; Without a selection the whole table plays.
    klength = (klength > 0 ? klength : ftlen(1))
    kenv madsr 0.01, 0.2, 0.6, 0.4
    aphase phasor icps
    aOut tablei kstart + aphase * klength, 1
    aOut = aOut * kenv * iamp * 0.5
    outs aOut, aOut
    chnmix aOut, "mix"
endin

; The spectrum of everything that plays.
instr 100
    amix chnget "mix"
    aOut = amix
    dispfft aOut, 0.05, 1024
    chnclear "mix"
endin
</CsInstruments>
<CsScore>
i100 0 z
f0 z
</CsScore>
</CsoundSynthesizer>
