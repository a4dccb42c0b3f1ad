// Our OpenGL 1.1 subset over WebGL 1: the immediate-mode calls the program
// makes (glClearColor, glClear, glColor3f, glBegin/glEnd with line strips and
// line loops, glVertex2f) and glViewport and glGetError. Every vertex takes
// the current colour. Each primitive becomes its segments, as independent
// lines (a strip or loop is rasterised segment by segment, so the pixels are
// the same); the lines of a frame wait until something else needs the canvas
// (a clear, a viewport, the buffer swap) and are then uploaded and drawn with
// one call: in the browser's software drawing, each upload and draw call of
// a frame costs more than its pixels.
#include "web/web_gl.h"

#include <GL/gl.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <vector>

namespace winlayer::web {
namespace {

// x, y, red, green, blue of one vertex.
constexpr int kFloatsPerVertex = 5;

struct ImmediateMode {
    GLfloat colour[3] = {1.0f, 1.0f, 1.0f};
    bool inside = false;  // between glBegin and glEnd
    GLenum primitive = 0;
    std::vector<GLfloat> vertices;
    std::vector<GLfloat> lines;  // segments not yet drawn: two vertices each
    GLenum error = GL_NO_ERROR;
};

ImmediateMode& State() {
    static ImmediateMode state;
    return state;
}

// The first error is kept until glGetError reads it, as GL does.
void RecordError(GLenum error) {
    if (State().error == GL_NO_ERROR) State().error = error;
}

// Shader, buffer and attribute set-up of the current context, made once per
// context and again after the browser restores a lost one (whose objects are
// gone then); the program and the buffer stay bound, the clear colour set
// last is set again. A loss is prevented from being final by taking the
// default of the lost event, which asks the browser for the restore.
// The bodies of these functions are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, web_gl_prepare, (), {
    const gl = GLctx;
    if (gl.ondrelPrepared) return;
    if (!gl.ondrelWatched) {
        gl.canvas.addEventListener('webglcontextlost', (event) => event.preventDefault());
        gl.canvas.addEventListener('webglcontextrestored', () => {
            gl.ondrelPrepared = false;
            gl.ondrelViewport = null;
        });
        gl.ondrelWatched = true;
    }
    if (gl.isContextLost()) return;
    const compile = (type, text) => {
        const shader = gl.createShader(type);
        gl.shaderSource(shader, text);
        gl.compileShader(shader);
        return shader;
    };
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER,
        'attribute vec2 position; attribute vec3 colour; varying vec3 shade;' +
        'void main() { gl_Position = vec4(position, 0.0, 1.0); shade = colour; }'));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER,
        '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n' +
        'varying vec3 shade; void main() { gl_FragColor = vec4(shade, 1.0); }'));
    gl.bindAttribLocation(program, 0, 'position');
    gl.bindAttribLocation(program, 1, 'colour');
    gl.linkProgram(program);
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, 0);
    gl.vertexAttribPointer(1, 3, gl.FLOAT, false, 20, 8);
    if (gl.ondrelClearColour) gl.clearColor(...gl.ondrelClearColour);
    gl.ondrelPrepared = true;
});

// The viewport over the whole backing store, set again when the store's size
// changed (the page follows the device pixel ratio) or the context was restored.
EM_JS(void, web_gl_fit_viewport, (), {
    const gl = GLctx;
    const size = [gl.drawingBufferWidth, gl.drawingBufferHeight];
    if (gl.ondrelViewport && gl.ondrelViewport[0] === size[0] && gl.ondrelViewport[1] === size[1]) return;
    gl.viewport(0, 0, size[0], size[1]);
    gl.ondrelViewport = size;
});

EM_JS(void, web_gl_draw_lines, (const GLfloat* vertices, int count), {
    GLctx.bufferData(GLctx.ARRAY_BUFFER, HEAPF32.subarray(vertices >> 2, (vertices >> 2) + count * 5),
                     GLctx.STREAM_DRAW);
    GLctx.drawArrays(GLctx.LINES, 0, count);
});

EM_JS(void, web_gl_viewport, (int x, int y, int width, int height), { GLctx.viewport(x, y, width, height); });
EM_JS(void, web_gl_clear_color, (float red, float green, float blue, float alpha), {
    GLctx.ondrelClearColour = [red, green, blue, alpha];
    GLctx.clearColor(red, green, blue, alpha);
});
EM_JS(void, web_gl_clear, (GLbitfield mask), { GLctx.clear(mask); });
// clang-format on

bool HasCurrent() { return emscripten_webgl_get_current_context() != 0; }

// Segment i of the primitive's vertices: vertex i to vertex i + 1, and for a
// loop the last back to the first.
void AppendSegments(GLenum primitive, const std::vector<GLfloat>& vertices, std::vector<GLfloat>& lines) {
    const std::size_t count = vertices.size() / kFloatsPerVertex;
    if (count < 2) return;
    const std::size_t segments = primitive == GL_LINE_LOOP ? count : count - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const auto from = vertices.begin() + static_cast<std::ptrdiff_t>(i * kFloatsPerVertex);
        const auto to = vertices.begin() + static_cast<std::ptrdiff_t>((i + 1) % count * kFloatsPerVertex);
        lines.insert(lines.end(), from, from + kFloatsPerVertex);
        lines.insert(lines.end(), to, to + kFloatsPerVertex);
    }
}

}  // namespace

void FlushGl() {
    auto& lines = State().lines;
    if (lines.empty() || !HasCurrent()) return lines.clear();
    web_gl_draw_lines(lines.data(), static_cast<int>(lines.size()) / kFloatsPerVertex);
    lines.clear();
}

int CreateGlContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // Opaque and not multisampled, as the desktop's window; depth is never used.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    return static_cast<int>(emscripten_webgl_create_context("#canvas", &attributes));
}

bool MakeGlCurrent(int context) {
    FlushGl();
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    web_gl_prepare();
    web_gl_fit_viewport();
    return true;
}

void RefreshGlContext() {
    if (!HasCurrent()) return;
    web_gl_prepare();
    web_gl_fit_viewport();
}

void ReleaseGlContext() {
    FlushGl();
    emscripten_webgl_make_context_current(0);
}

void DestroyGlContext(int context) {
    if (emscripten_webgl_get_current_context() == context) FlushGl();
    emscripten_webgl_destroy_context(context);
}

}  // namespace winlayer::web

using winlayer::web::State;

extern "C" {

void GLAPIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    if (!winlayer::web::HasCurrent()) return;
    if (State().inside) return winlayer::web::RecordError(GL_INVALID_OPERATION);
    winlayer::web::web_gl_clear_color(red, green, blue, alpha);
}

void GLAPIENTRY glClear(GLbitfield mask) {
    if (!winlayer::web::HasCurrent()) return;
    if (State().inside) return winlayer::web::RecordError(GL_INVALID_OPERATION);
    winlayer::web::FlushGl();
    winlayer::web::web_gl_clear(mask);
}

void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (!winlayer::web::HasCurrent()) return;
    if (width < 0 || height < 0) return winlayer::web::RecordError(GL_INVALID_VALUE);
    winlayer::web::FlushGl();
    winlayer::web::web_gl_viewport(x, y, width, height);
}

void GLAPIENTRY glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
    GLfloat* colour = State().colour;
    colour[0] = red;
    colour[1] = green;
    colour[2] = blue;
}

void GLAPIENTRY glBegin(GLenum mode) {
    if (!winlayer::web::HasCurrent()) return;
    auto& state = State();
    if (state.inside) return winlayer::web::RecordError(GL_INVALID_OPERATION);
    if (mode != GL_LINE_STRIP && mode != GL_LINE_LOOP) return winlayer::web::RecordError(GL_INVALID_ENUM);
    state.inside = true;
    state.primitive = mode;
    state.vertices.clear();
}

void GLAPIENTRY glVertex2f(GLfloat x, GLfloat y) {
    auto& state = State();
    if (!state.inside) return;
    state.vertices.insert(state.vertices.end(), {x, y, state.colour[0], state.colour[1], state.colour[2]});
}

void GLAPIENTRY glEnd(void) {
    if (!winlayer::web::HasCurrent()) return;
    auto& state = State();
    if (!state.inside) return winlayer::web::RecordError(GL_INVALID_OPERATION);
    state.inside = false;
    winlayer::web::AppendSegments(state.primitive, state.vertices, state.lines);
}

GLenum GLAPIENTRY glGetError(void) {
    const GLenum error = State().error;
    State().error = GL_NO_ERROR;
    return error;
}

}  // extern "C"
