<Tamborn>
form caption("Tamborn Web") size(320, 200), colour(40, 44, 52)
webview bounds(10, 10, 300, 180), channel("panel", "gain"), mountPoint("Tamborn-Web"), file("index.html")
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
chnset 0.6, "gain"

; A plucked string whose loudness the page's slider sets through the channel "gain".
instr 1
    kgain chnget "gain"
    kenv madsr 0.002, 0.3, 0.5, 0.5
    apluck pluck p5, p4, p4, 0, 1
    aout = apluck * kenv * kgain
    outs aout, aout
endin

; The page's level meter: the RMS of the mixed output, sent twenty times a second.
instr 99
    aleft, aright monitor
    klevel rms (aleft + aright) * 0.5
    tambornWebSend metro(20), "panel", "level", limit(klevel * 2.5, 0, 1)
endin
schedule 99, 0, -1
</CsInstruments>
<CsScore>
f0 z
</CsScore>
</CsoundSynthesizer>
