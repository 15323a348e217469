<Tamborn>
form caption("Counter") size(200, 100)
</Tamborn>
<CsoundSynthesizer>
<CsOptions>
-m0
</CsOptions>
<CsInstruments>
sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 4

; Each control period outputs its own index, so period starts show in the output.
gkPeriod init 0

instr 1
  aIndex = gkPeriod
  outs aIndex, -aIndex
  gkPeriod += 1
endin
</CsInstruments>
<CsScore>
i1 0 3600
</CsScore>
</CsoundSynthesizer>
