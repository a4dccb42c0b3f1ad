// The canvas at device pixel ratios 1, 2 and 3: the program's 640 x 480
// frame with each pixel a block of ratio x ratio device pixels, so that its
// lines are never thinner than one CSS pixel, and the program's transcript
// that of ratio 1.
const assert = require('node:assert/strict');
const { test } = require('./page.js');
const { clicks, clickSteps, desktop, clickEach, press, closeAndWait, failsafe, withProgram, canvasPixels, assertLikeDesktop } =
  require('./session.js');

for (const ratio of [1, 2, 3]) {
  test(`at device pixel ratio ${ratio} each pixel of the frame is ${ratio} x ${ratio} device pixels`, failsafe, () =>
    withProgram({ deviceScaleFactor: ratio }, async (program) => {
      const { page } = program;
      assert.deepEqual(await page.$eval('#canvas', (node) => [node.width, node.height]), [640 * ratio, 480 * ratio],
        'the backing store');
      await clickEach(program, clicks);
      await press(program, 'P');
      // Passes that draw the same frame again leave the canvas as it is.
      await program.passes();
      const web = await canvasPixels(program);
      assert.deepEqual([web.width, web.height], [640 * ratio, 480 * ratio], 'the canvas as shown');
      const frame = { width: 640, height: 480, rgba: new Uint8Array(640 * 480 * 4) };
      let mixedBlocks = 0;
      for (let y = 0; y < 480; ++y)
        for (let x = 0; x < 640; ++x) {
          const corner = ((y * ratio) * web.width + x * ratio) * 4;
          let mixed = false;
          for (let dy = 0; dy < ratio && !mixed; ++dy)
            for (let dx = 0; dx < ratio && !mixed; ++dx) {
              const at = ((y * ratio + dy) * web.width + x * ratio + dx) * 4;
              for (let c = 0; c < 3; ++c) mixed = mixed || web.rgba[at + c] !== web.rgba[corner + c];
            }
          if (mixed) ++mixedBlocks;
          for (let c = 0; c < 4; ++c) frame.rgba[(y * 640 + x) * 4 + c] = web.rgba[corner + c];
        }
      assert.equal(mixedBlocks, 0, `blocks of ${ratio} x ${ratio} device pixels that are not one pixel of the frame`);
      const expected = desktop([...clickSteps, 'key:P', 'close']);
      assert.deepEqual(await closeAndWait(program), expected.lines);
      assertLikeDesktop(frame, expected.frame, `the frame at ratio ${ratio}`);
    }));
}
